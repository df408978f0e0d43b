#include "gantry/wsp/wspencoding.h"

#include "gantry/wsp/codepages.h"

#include <bit>

namespace gantry {
namespace {

constexpr std::uint8_t kMoreOctets = 0x80;
constexpr std::uint8_t kLowSevenBits = 0x7F;
constexpr std::uint8_t kLengthQuote = 0x1F;
constexpr std::uint8_t kQuote = 0x7F;
/// Opens a Quoted-string, a text value that may stand where a token could.
constexpr std::uint8_t kQuotationMark = 0x22;

struct RawText
{
    std::string_view octets;
    int codePage = kCodePageDefault;
};

std::optional<RawText> takeTextWithCharset(OctetReader& in)
{
    OctetReader value(CWSPEncoding::DecodeSizedValue(in));
    if (value.atEnd())
        return std::nullopt;

    RawText text;
    CWSPEncoding::CharsetToCodePage(CWSPEncoding::DecodeIntegerValue(value), text.codePage);
    value.accept(kQuote);
    text.octets = asText(value.take(value.remaining()));
    if (text.codePage == kCodePageUtf16)
        text.octets.remove_suffix(text.octets.size() % 2); // a terminator of one octet
    else
        text.octets = text.octets.substr(0, text.octets.find('\0'));
    return text;
}

std::optional<RawText> takeEncodedString(OctetReader& in)
{
    const std::uint8_t first = in.peek();
    if (first == 0 || first > kQuote) {
        CWSPEncoding::DecodeUintvar(in); // up to the first octet without the high bit
        return std::nullopt;
    }
    if (first < CWSPEncoding::kFirstTextOctet)
        return takeTextWithCharset(in);
    in.accept(kQuote);
    return RawText{in.takeText()};
}

std::u16string widen(const RawText& text)
{
    const std::u16string wide = toWide(text.octets, text.codePage);
    return wide.substr(0, wide.find(u'\0'));
}

} // namespace

void CWSPEncoding::EncodeUintvar(std::uint32_t value, Octets& out)
{
    for (int shift = 28; shift > 0; shift -= 7) {
        if (value >> shift)
            out.push_back(std::uint8_t(kMoreOctets | value >> shift));
    }
    out.push_back(value & kLowSevenBits);
}

void CWSPEncoding::EncodeIntegerValue(std::uint32_t value, Octets& out)
{
    if (value <= kLowSevenBits) {
        out.push_back(std::uint8_t(value | kShortIntegerFlag));
        return;
    }
    const int length = (int(std::bit_width(value)) + 7) / 8;
    out.push_back(std::uint8_t(length));
    for (int index = length - 1; index >= 0; --index)
        out.push_back(std::uint8_t(value >> 8 * index));
}

void CWSPEncoding::EncodeValueLength(std::size_t length, Octets& out)
{
    if (length < kLengthQuote) {
        out.push_back(std::uint8_t(length));
        return;
    }
    out.push_back(kLengthQuote);
    EncodeUintvar(std::uint32_t(length), out);
}

void CWSPEncoding::EncodeTextString(std::string_view text, Octets& out)
{
    if (!text.empty() && std::uint8_t(text.front()) >= kQuote)
        out.push_back(kQuote);
    EncodeTokenText(text, out);
}

void CWSPEncoding::EncodeEncodedString(std::u16string_view text, Octets& out, bool forceCharset)
{
    if (!forceCharset && isAscii(text)) {
        EncodeTextString(toUtf8(text), out);
        return;
    }
    Octets value{kCharsetUtf8};
    EncodeTextString(toUtf8(text), value);
    EncodeValueLength(value.size(), out);
    out.insert(out.end(), value.begin(), value.end());
}

void CWSPEncoding::EncodeTokenText(std::string_view text, Octets& out)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

std::uint32_t CWSPEncoding::DecodeUintvar(OctetReader& in)
{
    std::uint32_t value = 0;
    std::uint8_t octet = 0;
    do {
        octet = in.takeOctet();
        value = value << 7 | (octet & kLowSevenBits);
    } while (octet & kMoreOctets);
    return value;
}

std::uint32_t CWSPEncoding::DecodeIntegerValue(OctetReader& in)
{
    const std::uint8_t first = in.takeOctet();
    if (first & kShortIntegerFlag)
        return first & kLowSevenBits;

    const OctetView octets = in.take(first);
    std::uint32_t value = 0;
    if (octets.size() <= sizeof value) {
        for (const std::uint8_t octet : octets)
            value = value << 8 | octet;
    }
    return value;
}

std::optional<std::uint32_t> CWSPEncoding::DecodeValueLength(OctetReader& in)
{
    if (in.peek() > kLengthQuote)
        return std::nullopt;
    const std::uint8_t first = in.takeOctet();
    return first == kLengthQuote ? DecodeUintvar(in) : first;
}

OctetView CWSPEncoding::DecodeSizedValue(OctetReader& in)
{
    return in.take(DecodeValueLength(in).value_or(0));
}

std::optional<std::string> CWSPEncoding::DecodeEncodedString(OctetReader& in)
{
    const std::optional<RawText> text = takeEncodedString(in);
    if (!text || in.failed())
        return std::nullopt;
    return text->codePage == kCodePageUtf16 ? toUtf8(widen(*text)) : std::string(text->octets);
}

std::optional<std::u16string> CWSPEncoding::DecodeEncodedStringW(OctetReader& in)
{
    const std::optional<RawText> text = takeEncodedString(in);
    if (!text || in.failed())
        return std::nullopt;
    return widen(*text);
}

std::optional<int> CWSPEncoding::DecodeCharsetParameter(OctetReader& in)
{
    if (!in.accept(kCharsetParameter))
        return std::nullopt;
    return DecodeCharset(in);
}

int CWSPEncoding::DecodeCharset(OctetReader& in)
{
    if (in.peek() >= kFirstTextOctet && !(in.peek() & kShortIntegerFlag)) {
        in.accept(kQuotationMark);
        const int known = codePageOfCharsetName(in.takeText());
        return known ? known : kCodePageDefault;
    }
    int codePage = kCodePageDefault;
    CharsetToCodePage(DecodeIntegerValue(in), codePage);
    return codePage;
}

void CWSPEncoding::SkipValue(OctetReader& in)
{
    if (in.peek() & kShortIntegerFlag)
        in.takeOctet();
    else if (in.peek() >= kFirstTextOctet)
        in.takeText();
    else
        DecodeSizedValue(in);
}

bool CWSPEncoding::CharsetToCodePage(std::uint32_t mibEnum, int& codePage)
{
    const int known = codePageOfCharset(mibEnum);
    codePage = known ? known : kCodePageDefault;
    return known != 0;
}

} // namespace gantry
