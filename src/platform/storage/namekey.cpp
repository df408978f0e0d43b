/*
 * Turns names into fixed-size upper-case keys and compares them, so that names differing only in
 * letter case give equal keys.
 */
#include "platform/storage/namekey.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace platform {

bool NameKey::operator==(const NameKey& other) const
{
    if (size != other.size)
        return false;
    // The marker 255 is capped to the 31 units that exist; two too-long names thus compare equal,
    // their units being all zero.
    const std::size_t used = std::min<std::size_t>(size, kLongest);
    return std::memcmp(units.data(), other.units.data(), used * sizeof(char16_t)) == 0;
}

NameKey nameKey(QStringView name)
{
    NameKey key;
    if (name.size() > qsizetype(NameKey::kLongest)) {
        key.size = NameKey::kNoElement;
        return key;
    }
    key.size = std::uint8_t(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t unit = name[at].unicode();
        // ASCII letters skip the Unicode look-up: 'a', 0x61, less 0x20 gives 'A', 0x41.
        if (unit < 0x80)
            key.units[std::size_t(at)] = unit >= u'a' && unit <= u'z' ? unit - (u'a' - u'A') : unit;
        else
            key.units[std::size_t(at)] = QChar(unit).toUpper().unicode();
    }
    return key;
}

} // namespace platform
