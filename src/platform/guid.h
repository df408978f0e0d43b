#pragma once

#include "platform/export.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The identifier of a class or interface. Unlike QUuid it needs no Qt, and is read when compiling.
struct KAVREL_EXPORT Guid
{
    /// Reads "{9046A0F4-D1C9-438F-AC10-4C1B550368B3}", in any letter case, braces optional.
    static constexpr std::optional<Guid> parse(std::string_view text);

    /// For constants: a wrong text does not compile.
    static consteval Guid of(std::string_view text) { return parse(text).value(); }

    /// In braces and capitals.
    std::string toString() const;

    constexpr bool isNull() const { return *this == Guid{}; }
    constexpr auto operator<=>(const Guid&) const = default;

    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
};

constexpr std::optional<Guid> Guid::parse(std::string_view text)
{
    constexpr std::string_view kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    constexpr std::string_view kDigits = "0123456789abcdef0123456789ABCDEF";

    if (text.starts_with('{') && text.ends_with('}'))
        text = text.substr(1, text.size() - 2);
    if (text.size() != kShape.size())
        return std::nullopt;

    std::uint64_t halves[2] = {};
    int digitCount = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (kShape[at] == '-' && text[at] == '-')
            continue;
        const std::size_t digit = kDigits.find(text[at]);
        if (kShape[at] == '-' || digit == std::string_view::npos)
            return std::nullopt;
        std::uint64_t& half = halves[digitCount++ / 16];
        half = half * 16 + digit % 16;
    }

    Guid guid{std::uint32_t(halves[0] >> 32), std::uint16_t(halves[0] >> 16),
              std::uint16_t(halves[0])};
    for (std::size_t index = 0; index < guid.data4.size(); ++index)
        guid.data4[index] = std::uint8_t(halves[1] >> (56 - 8 * index));
    return guid;
}

} // namespace platform
