#pragma once

#include <optional>
#include <string>

namespace gantry {

/// A text field that can be absent, which callers see as a null pointer.
template<typename Char>
using NullableText = std::optional<std::basic_string<Char>>;

template<typename Char>
const Char* textOrNull(const NullableText<Char>& text)
{
    return text ? text->c_str() : nullptr;
}

/// A copy of `text`; absent when it is null or empty.
template<typename Char>
NullableText<Char> copyUnlessEmpty(const Char* text)
{
    if (!text || !*text)
        return std::nullopt;
    return text;
}

} // namespace gantry
