#include "tamlin/base/textformat.h"

#include <QChar>

#include <bit>
#include <cstdio>

namespace tamlin {
namespace {

/// A byte that is not UTF-8 travels as this lone low surrogate plus its value.
constexpr char32_t kRawByteBase = 0xDC00;

struct Decoded
{
    char32_t codePoint;
    std::size_t length;
};

Decoded decodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80)
        return {lead, 1};

    const Decoded rawByte{kRawByteBase + lead, 1};
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (length < 2 || length > 4 || length > text.size())
        return rawByte;

    char32_t codePoint = lead & (0x7F >> length);
    for (const char byte : text.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80)
            return rawByte;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = codePoint >= smallestOfLength[length] && !QChar::isSurrogate(codePoint)
                       && codePoint <= QChar::LastValidCodePoint;
    return valid ? Decoded{codePoint, length} : rawByte;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80
        || (codePoint >= kRawByteBase + 0x80 && codePoint <= kRawByteBase + 0xFF)) {
        out += static_cast<char>(codePoint & 0xFF);
        return;
    }
    const int trailing = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
    out += static_cast<char>(0xFF80 >> trailing | codePoint >> (6 * trailing));
    for (int i = trailing - 1; i >= 0; --i)
        out += static_cast<char>(0x80 | (codePoint >> (6 * i) & 0x3F));
}

/// One "%..." of a format.
struct Conversion
{
    std::string_view options; ///< flags, width and precision
    char type = 0;
};

Conversion takeConversion(std::string_view& format)
{
    Conversion conversion;
    conversion.options = format.substr(0, format.find_first_not_of("#0123456789-+ ."));
    const std::size_t typeAt = format.find_first_not_of("hlz", conversion.options.size());
    if (typeAt == std::string_view::npos) {
        format = {};
        return conversion;
    }
    conversion.type = format[typeAt];
    format.remove_prefix(typeAt + 1);
    return conversion;
}

template<typename Number>
std::u16string printNumber(std::string_view options, const std::string& type, Number number)
{
    char text[64];
    std::snprintf(text, sizeof text, ("%" + std::string(options) + type).c_str(), number);
    return fromUtf8(text);
}

std::u16string convert(const Conversion& conversion, double number)
{
    return printNumber(conversion.options, conversion.type == 'f' ? "f" : "g", number);
}

std::u16string convert(const Conversion& conversion, std::int64_t number)
{
    switch (conversion.type) {
    case 'c':
        return std::u16string(1, static_cast<char16_t>(number));
    case 'f':
        return convert(conversion, static_cast<double>(number));
    case 'u':
    case 'x':
    case 'X':
        // A negative 32-bit result code keeps its eight digits.
        return printNumber(
            conversion.options, {'l', 'l', conversion.type},
            static_cast<unsigned long long>(number < 0 ? number & 0xFFFFFFFF : number));
    default:
        return printNumber(conversion.options, "lld", static_cast<long long>(number));
    }
}

std::u16string convert(const Conversion&, std::u16string_view text)
{
    return std::u16string(text);
}

std::u16string convert(const Conversion&, std::string_view text)
{
    return fromUtf8(text);
}

} // namespace

std::u16string fromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto [codePoint, length] = decodeUtf8(text);
        if (QChar::requiresSurrogates(codePoint))
            out += {QChar::highSurrogate(codePoint), QChar::lowSurrogate(codePoint)};
        else
            out += static_cast<char16_t>(codePoint);
        text.remove_prefix(length);
    }
    return out;
}

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1]))
            appendUtf8(out, QChar::surrogateToUcs4(unit, text[++i]));
        else
            appendUtf8(out, unit);
    }
    return out;
}

std::u16string toLower(std::u16string_view text)
{
    std::u16string lowered(text);
    for (char16_t& character : lowered) {
        if (character >= u'A' && character <= u'Z')
            character += u'a' - u'A';
    }
    return lowered;
}

std::u16string formatArguments(std::string_view format,
                               std::initializer_list<FormatArgument> arguments)
{
    std::u16string out;
    const FormatArgument* next = arguments.begin();
    for (;;) {
        const std::size_t percent = format.find('%');
        out += fromUtf8(format.substr(0, percent));
        if (percent == std::string_view::npos)
            return out;
        format.remove_prefix(percent + 1);

        const Conversion conversion = takeConversion(format);
        if (conversion.type == '%')
            out += u'%';
        else if (next != arguments.end())
            out +=
                std::visit([&](auto value) { return convert(conversion, value); }, next++->value);
    }
}

} // namespace tamlin
