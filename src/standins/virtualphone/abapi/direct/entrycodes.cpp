#include "virtualphone/abapi/direct/entrycodes.h"

#include <algorithm>

namespace virtualphone {

std::optional<std::int32_t> codeOf(std::span<const EntryCode> codes, std::uint32_t type)
{
    const auto found = std::ranges::find(codes, type, &EntryCode::type);
    return found == codes.end() ? std::nullopt : std::optional(found->code);
}

std::optional<std::uint32_t> typeOf(std::span<const EntryCode> codes, std::int32_t code)
{
    const auto found = std::ranges::find(codes, code, &EntryCode::code);
    return found == codes.end() ? std::nullopt : std::optional(found->type);
}

} // namespace virtualphone
