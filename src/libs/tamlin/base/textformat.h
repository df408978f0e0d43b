#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tamlin {

/// Bytes that are not UTF-8 survive the way there and back, as file names need.
std::u16string fromUtf8(std::string_view text);
std::string toUtf8(std::u16string_view text);

/// Lowers the ASCII letters.
std::u16string toLower(std::u16string_view text);

/// A possibly null text, as a view.
inline std::u16string_view textOrEmpty(const char16_t* text)
{
    return text ? text : u"";
}

/// One argument of formatText().
struct FormatArgument
{
    template<typename T>
    requires std::integral<T> || std::is_enum_v<T> FormatArgument(T number)
        : value(static_cast<std::int64_t>(number))
    {}
    FormatArgument(double number)
        : value(number)
    {}
    template<std::convertible_to<std::u16string_view> T>
    FormatArgument(const T& text)
        : value(std::u16string_view(text))
    {}
    FormatArgument(const char16_t* text)
        : value(textOrEmpty(text))
    {}
    FormatArgument(const char* text)
        : value(std::string_view(text ? text : ""))
    {}
    FormatArgument(const std::string& text)
        : value(std::string_view(text))
    {}

    std::variant<std::int64_t, double, std::u16string_view, std::string_view> value;
};

std::u16string formatArguments(std::string_view format,
                               std::initializer_list<FormatArgument> arguments);

/// printf for 16-bit text. "%s" takes 16-bit and UTF-8 text alike; length modifiers are ignored.
template<typename... Arguments>
std::u16string formatText(std::string_view format, const Arguments&... arguments)
{
    return formatArguments(format, {FormatArgument(arguments)...});
}

} // namespace tamlin
