#pragma once

#include <QString>

#include <algorithm>
#include <span>

namespace platform {

/// The text in a field of fixed size, which ends at the first zero or with the field.
inline QString fromUtf16Field(std::span<const char16_t> field)
{
    return QStringView(field.data(), std::ranges::find(field, u'\0') - field.begin()).toString();
}

/// The text's units for an interface that takes 16-bit text; valid while the text lives unchanged.
inline const char16_t* utf16Of(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

/// Fills a field of fixed size with as much of `text` as fits, then zeros. Never splits a surrogate
/// pair. Returns the number of units used; the field has no terminator when that is its size.
inline qsizetype toUtf16Field(QStringView text, std::span<char16_t> field)
{
    qsizetype used = std::min(text.size(), qsizetype(field.size()));
    if (used > 0 && used < text.size() && text[used - 1].isHighSurrogate())
        --used;
    std::fill(std::copy_n(text.utf16(), used, field.begin()), field.end(), u'\0');
    return used;
}

} // namespace platform
