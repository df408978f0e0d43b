#pragma once

#include "wincontacts/contacts.h"

#include <QString>

namespace contactstore {

/// Copies the text and its NUL into the caller's buffer, or answers that it needs more.
inline wincontacts::HRESULT fillBuffer(const QString& text, char16_t* buffer, std::uint32_t count,
                                       std::uint32_t* required)
{
    const std::uint32_t needed = std::uint32_t(text.size()) + 1;
    if (required)
        *required = needed;
    if (!buffer || count < needed)
        return wincontacts::kContactInsufficientBuffer;
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), buffer);
    buffer[text.size()] = u'\0';
    return 0;
}

inline QString textOf(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace contactstore
