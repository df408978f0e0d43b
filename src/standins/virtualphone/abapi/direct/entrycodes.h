#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace virtualphone {

/// A direct server's code for a type of the phone's calendar entries.
struct EntryCode
{
    std::int32_t code;
    std::uint32_t type;
};

/// The first row's, for a type that several rows share.
std::optional<std::int32_t> codeOf(std::span<const EntryCode> codes, std::uint32_t type);
std::optional<std::uint32_t> typeOf(std::span<const EntryCode> codes, std::int32_t code);

} // namespace virtualphone
