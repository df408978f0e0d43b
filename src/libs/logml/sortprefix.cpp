#include "logml/sortprefix.h"

#include "logml/logobject.h"

#include <QStringView>

#include <algorithm>

namespace logml {

SortPrefix SortPrefix::of(const CLogObject* element)
{
    SortPrefix prefix;
    if (!element || !element->m_bSortKeyValid)
        return prefix;
    const QString& key = element->m_strSortKey;
    const auto length = std::min<qsizetype>(key.size(), kLength);
    std::copy_n(key.utf16(), length, prefix.chars.begin());
    prefix.length = std::uint8_t(length);
    prefix.valid = true;
    prefix.complete = key.size() <= kLength;
    return prefix;
}

std::optional<int> CompareSortPrefixes(const SortPrefix& probe, const SortPrefix& other)
{
    if (!probe.valid || !other.valid) {
        if (other.valid)
            return -1;
        return probe.valid ? 1 : 0;
    }
    // Keys are compared unit by unit, so a difference within both prefixes, or a whole key
    // that is a shorter prefix of the other, settles the order of the whole keys.
    const QStringView probeStart(probe.chars.data(), probe.length);
    const QStringView otherStart(other.chars.data(), other.length);
    const int order = otherStart.compare(probeStart, Qt::CaseSensitive);
    if (order != 0)
        return order < 0 ? -1 : 1;
    if (probe.complete && other.complete)
        return 0;
    return std::nullopt;
}

} // namespace logml
