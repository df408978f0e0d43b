/*
 * Converts tag texts between their stored bytes and UTF-16, and reads numbers out of them. Text of
 * unknown encoding passes through a guess first, which picks either the UTF-8 decoder or the
 * system code page. The UTF-8 decoder consumes at least one byte per step and gives stray bytes a
 * code point of their own instead of failing.
 */
#include "tamlin/tags/tagtext.h"

#include "platform/codepage.h"

#include <QString>

#include <bit>

namespace tamlin {
namespace {

// A lone 0x80 becomes U+10FE80, which keeps the byte's value recognisable in the text.
constexpr char32_t kStrayByteBase = 0x10FE00;

bool isContinuation(std::uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

bool isDigit(char16_t character)
{
    return character >= u'0' && character <= u'9';
}

void appendCodePoint(std::u16string& text, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint))
        text += {QChar::highSurrogate(codePoint), QChar::lowSurrogate(codePoint)};
    else
        text += char16_t(codePoint);
}

/// Decodes the sequence at the front, and returns how many bytes it took.
std::size_t decodeSequence(ByteView bytes, std::u16string& text)
{
    // The leading one bits give the sequence length: 0xC3 is 11000011, so 2 bytes. `bytes` must
    // not be empty.
    const std::uint8_t lead = bytes.front();
    const auto length = std::size_t(std::countl_one(lead));
    if (length == 0) {
        text += char16_t(lead);
        return 1;
    }
    if (length == 1 || length > 4 || length > bytes.size()
        || !std::ranges::all_of(bytes.subspan(1, length - 1), isContinuation)) {
        // Only the lead is consumed here, so decoding resumes at the very next byte.
        appendCodePoint(text, kStrayByteBase + lead);
        return 1;
    }

    // For C3 A9 the mask 0x1F leaves 3, and 3 << 6 | 0x29 gives U+00E9.
    char32_t codePoint = lead & (0x7F >> length);
    for (const std::uint8_t byte : bytes.subspan(1, length - 1))
        codePoint = codePoint << 6 | (byte & 0x3F);
    appendCodePoint(text, codePoint);
    return length;
}

bool looksLikeUtf8(ByteView bytes)
{
    // One lead byte followed by a continuation byte settles it. Pure ASCII gives false and goes to
    // the code page.
    bool afterLead = false;
    for (const std::uint8_t byte : bytes) {
        // A zero leaves afterLead alone, so a lead and its continuation still pair up across it.
        if (byte == 0)
            continue;
        if (afterLead && isContinuation(byte))
            return true;
        afterLead = byte > 0xC1 && byte != 0xF5 && byte != 0xFF;
    }
    return false;
}

/// The number that the text's digits spell, whatever stands between them.
std::int16_t numberFromDigits(std::u16string_view text)
{
    // Arithmetic wraps at 16 bits and the result is then read as signed: "40000" gives -25536.
    std::uint16_t number = 0;
    for (const char16_t character : text) {
        if (isDigit(character))
            number = std::uint16_t(number * 10 + (character - u'0'));
    }
    return std::int16_t(number);
}

} // namespace

std::u16string utf8ToWide(ByteView bytes)
{
    std::u16string text;
    while (!bytes.empty())
        bytes = bytes.subspan(decodeSequence(bytes, text));
    return text;
}

void swapUtf16Bytes(std::u16string& text)
{
    for (char16_t& unit : text)
        unit = char16_t(unit << 8 | unit >> 8);
}

std::u16string ansiToWide(ByteView bytes)
{
    return platform::fromSystemCodePage(QByteArrayView(bytes.data(), std::ssize(bytes)))
        .toStdU16String();
}

std::string wideToUtf8(std::u16string_view text)
{
    return QStringView(untilZero(text)).toUtf8().toStdString();
}

std::u16string readLegacyText(ByteView bytes)
{
    const ByteView text(bytes.begin(), std::ranges::find(bytes, 0));
    // The guess looks at the whole block, including what follows the first zero, while only the
    // text before it is decoded.
    return looksLikeUtf8(bytes) ? utf8ToWide(text) : ansiToWide(text);
}

std::u16string_view untilZero(std::u16string_view text)
{
    return text.substr(0, text.find(u'\0'));
}

std::u16string decimalText(std::int64_t number)
{
    return QString::number(number).toStdU16String();
}

std::optional<NumberPair> parseNumberPair(std::u16string_view text)
{
    const auto digits = std::size_t(std::ranges::find_if_not(text, isDigit) - text.begin());
    const NumberPair pair{numberFromDigits(text.substr(0, digits)),
                          numberFromDigits(text.substr(digits))};
    // "3/12" gives 3 and 12, and "0" alone passes, but "/12" and "0/12" are refused.
    if (digits == 0 || (digits < text.size() && pair.first <= 0))
        return std::nullopt;
    return pair;
}

} // namespace tamlin
