#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace virtualphone {

// Names compared as their case-folded forms compare (QString::toCaseFolded), unit by unit, without
// making those forms, as the phone matches names without regard to case: an index of names or the
// pairs of a folder sync hold each name once, as it was given.

/// Less than, equal to or greater than zero, as `a.toCaseFolded()` compares with
/// `b.toCaseFolded()`.
int compareFolded(QStringView a, QStringView b);

inline bool sameFolded(QStringView a, QStringView b)
{
    return a.size() == b.size() && compareFolded(a, b) == 0;
}

/// The case-folded form, with a unit that pairs with none kept as it stands wherever it lies.
QString foldedName(QStringView name);

/// The same for any two names that sameFolded() takes for one, mixed with `seed`.
std::uint64_t foldedHash(QStringView name, std::uint64_t seed);

} // namespace virtualphone
