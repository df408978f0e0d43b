#pragma once

#include <QStringView>

#include <array>
#include <cstdint>

namespace platform {

/// A name as it is found: each UTF-16 unit in upper case, held in place so that comparing keys
/// reads no further memory. A name longer than any element's has a key that none has.
struct NameKey
{
    static constexpr std::uint8_t kNoElement = 0xFF;
    static constexpr std::size_t kLongest = 31;

    /// The units in use, or kNoElement; the units past them are zero.
    std::uint8_t size = 0;
    std::array<char16_t, kLongest> units{};

    /// Compares only the units in use.
    bool operator==(const NameKey& other) const;
};

NameKey nameKey(QStringView name);

} // namespace platform
