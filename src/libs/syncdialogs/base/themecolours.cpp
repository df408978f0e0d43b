#include "syncdialogs/base/themecolours.h"

namespace syncdialogs {

namespace {

/// The theme reads each string into a buffer of 16 characters with its terminator.
constexpr qsizetype kColourTextLength = 15;
constexpr int kComponents = 3;

/// A decimal number with an optional sign at `at`, moving past it; none without digits.
std::optional<std::int64_t> readNumber(QStringView text, qsizetype& at)
{
    qsizetype cursor = at;
    bool negative = false;
    if (cursor < text.size() && (text[cursor] == u'-' || text[cursor] == u'+'))
        negative = text[cursor++] == u'-';
    const qsizetype digitsStart = cursor;
    std::int64_t value = 0;
    while (cursor < text.size() && text[cursor] >= u'0' && text[cursor] <= u'9') {
        // Only the low 8 bits are kept, so the number may wrap without changing them.
        value = (value * 10 + (text[cursor].unicode() - u'0')) & 0xFFFFFFFF;
        ++cursor;
    }
    if (cursor == digitsStart)
        return std::nullopt;
    at = cursor;
    return negative ? -value : value;
}

} // namespace

std::array<COLORREF, kThemeColourCount> DefaultThemeColours()
{
    std::array<COLORREF, kThemeColourCount> colours{};
    colours[5] = colours[6] = 0xC0C0C0;
    colours[10] = colours[11] = 0xF5F5F5;
    colours[12] = 0xE1E1E1;
    colours[13] = colours[16] = 0xD2D2D2;
    colours[14] = 0xB6B6B6;
    colours[15] = colours[28] = 0xFFFFFF;
    return colours;
}

COLORREF ParseThemeColour(QStringView text)
{
    text = text.left(kColourTextLength);
    std::array<std::uint32_t, kComponents> components{};
    qsizetype at = 0;
    for (int i = 0; i < kComponents; ++i) {
        const std::optional<std::int64_t> number = readNumber(text, at);
        if (!number)
            break;
        components[i] = std::uint32_t(*number) & 0xFF;
        ++at; // the separator
    }
    return components[0] | (components[1] << 8) | (components[2] << 16);
}

} // namespace syncdialogs
