#include "gantry/wsp/codepages.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace gantry {
namespace {

static_assert(std::endian::native == std::endian::little);

struct Charset
{
    unsigned mibEnum;
    int codePage;
    const char* iconvName;
};

constexpr Charset kCharsets[] = {
    {3, kCodePageDefault, "CP1252"},
    {128, kCodePageDefault, "CP1252"},
    {4, 28591, "ISO-8859-1"},
    {5, 28592, "ISO-8859-2"},
    {6, 28593, "ISO-8859-3"},
    {7, 28594, "ISO-8859-4"},
    {8, 28595, "ISO-8859-5"},
    {9, 28596, "ISO-8859-6"},
    {10, 28597, "ISO-8859-7"},
    {11, 28598, "ISO-8859-8"},
    {12, 28599, "ISO-8859-9"},
    {17, 932, "CP932"},
    {36, 949, "CP949"},
    {106, kCodePageUtf8, "UTF-8"},
    {1000, kCodePageUtf16, "UTF-16LE"},
    {2026, 10002, "BIG5"},
};

struct Conversion
{
    const char* from;
    const char* to;
    std::size_t sourceUnit;       ///< Octets dropped for each invalid character.
    std::string_view replacement; ///< U+FFFD in the target encoding.
};

std::string convert(std::string_view source, const Conversion& conversion)
{
    const iconv_t converter = iconv_open(conversion.to, conversion.from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};

    std::string result;
    char* in = const_cast<char*>(source.data());
    std::size_t inLeft = source.size();
    while (inLeft > 0) {
        char chunk[4096];
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const bool invalid =
            iconv(converter, &in, &inLeft, &out, &outLeft) == std::size_t(-1) && errno != E2BIG;
        result.append(chunk, out);
        if (invalid) {
            const std::size_t dropped = std::min(conversion.sourceUnit, inLeft);
            in += dropped;
            inLeft -= dropped;
            result += conversion.replacement;
        }
    }
    iconv_close(converter);
    return result;
}

const char* iconvName(int codePage)
{
    const auto charset = std::ranges::find(kCharsets, codePage, &Charset::codePage);
    return (charset != std::end(kCharsets) ? charset : kCharsets)->iconvName;
}

} // namespace

std::u16string toWide(std::string_view text, int codePage)
{
    Conversion conversion{iconvName(codePage), "UTF-16LE", 1, "\xFD\xFF"};
    if (codePage == kCodePageUtf16) {
        conversion.sourceUnit = 2;
        if (text.starts_with("\xFE\xFF"))
            conversion.from = "UTF-16BE";
        if (text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE"))
            text.remove_prefix(2);
    } else if (isAscii(text)) {
        return {text.begin(), text.end()};
    }

    const std::string octets = convert(text, conversion);
    std::u16string wide(octets.size() / 2, u'\0');
    std::memcpy(wide.data(), octets.data(), wide.size() * 2);
    return wide;
}

std::string toUtf8(std::u16string_view text)
{
    if (isAscii(text))
        return {text.begin(), text.end()};
    return convert({reinterpret_cast<const char*>(text.data()), text.size() * 2},
                   {"UTF-16LE", "UTF-8", 2, "\xEF\xBF\xBD"});
}

int codePageOfCharset(unsigned mibEnum)
{
    const auto charset = std::ranges::find(kCharsets, mibEnum, &Charset::mibEnum);
    return charset != std::end(kCharsets) ? charset->codePage : 0;
}

} // namespace gantry
