#include "gantry/codec/parameternames.h"

#include "gantry/codec/headerfields.h"
#include "gantry/codec/partfields.h"
#include "gantry/wsp/codepages.h"
#include "gantry/wsp/wspencoding.h"

#include <algorithm>
#include <string_view>

namespace gantry {
namespace {

using Wsp = CWSPEncoding;

constexpr char kQuotationMark = '"';

struct NamedParameter
{
    std::string_view name;
    std::uint8_t code;
};

constexpr NamedParameter kNamedParameters[] = {
    {"charset", Wsp::kCharsetParameter},  {"name", kPartNameParameter},
    {"filename", kPartFilenameParameter}, {"type", kTypeParameter},
    {"start", kStartParameter},
};

bool isTextOctet(std::uint8_t octet)
{
    return octet >= Wsp::kFirstTextOctet && !(octet & Wsp::kShortIntegerFlag);
}

std::optional<std::uint8_t> codeOfName(std::string_view name)
{
    const auto sameName = [name](const NamedParameter& parameter) {
        return equalIgnoringCase(parameter.name, name);
    };
    const auto* found = std::ranges::find_if(kNamedParameters, sameName);
    if (found == std::end(kNamedParameters))
        return std::nullopt;
    return found->code;
}

} // namespace

std::optional<std::uint8_t> readParameterName(OctetReader& in)
{
    if (isTextOctet(in.peek()))
        return codeOfName(in.takeText());
    if (in.peek() & Wsp::kShortIntegerFlag)
        return in.takeOctet();
    Wsp::SkipValue(in); // a name of a form that no phone writes
    return std::nullopt;
}

std::optional<std::string> readParameterText(OctetReader& in)
{
    if (in.peek() & Wsp::kShortIntegerFlag) {
        in.takeOctet(); // a well-known value, such as a content type's code
        return std::nullopt;
    }
    std::optional<std::string> text = Wsp::DecodeEncodedString(in);
    if (text && text->starts_with(kQuotationMark))
        text->erase(0, 1);
    return text;
}

} // namespace gantry
