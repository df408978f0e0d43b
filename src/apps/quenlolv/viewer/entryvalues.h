#pragma once

// The readable forms of vObject values that the entry tables show.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace quenlolv {

/// Kinds of structured value.
enum StructuredKind : int {
    kStructuredName = 1,
    kStructuredOrganisation = 2,
    kStructuredAddress = 4,
    kStructuredSoundName = 8,
    kStructuredSoundOrganisation = 16,
};

/// Name and address order of a language that puts the family name first.
inline constexpr std::uint16_t kFamilyNameFirst = 0x200;

/// The trimmed, non-empty components of a ";"-structured value of `count` components, in the
/// kind's order, joined by its separator (`separator` replaces ", " or " " when not empty).
QString FormatStructuredValue(const QString& value, int count, int kind, std::uint16_t order,
                              const QString& separator);

/// The display names of a ";"-separated address list: the text before "<", or the address
/// alone; trimmed and without double quotes.
QStringList ParseAddressNames(const QString& list);

/// The date of a compact ISO text as the user's locale writes it, with or without the time;
/// the text itself when it holds no valid date.
QString FormatIsoDate(const QString& text, bool withTime);

/// Whether the date of a compact ISO text lies at midnight.
bool IsMidnight(const QString& text);

} // namespace quenlolv
