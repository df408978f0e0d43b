#pragma once

// The characters of a telephone number that a phone keeps and dials, and the filter that keeps
// them.

#include <QString>
#include <QStringView>

namespace phone {

/// What a phone keeps of a number, every other character left out: a plus sign, the digits, the
/// star and hash keys, a pause (p) and a wait (w).
inline constexpr QStringView kPhoneNumberCharacters = u"+0123456789*#pw";

/// What is dialled of a number: its characters that a phone keeps, but the plus sign.
inline constexpr QStringView kDialCharacters = kPhoneNumberCharacters.sliced(1);

/// Removes every character of the text that `allowed` does not hold, compared exactly: a capital
/// P is no pause.
inline void KeepOnly(QString& text, QStringView allowed)
{
    text.removeIf([allowed](QChar character) { return !allowed.contains(character); });
}

} // namespace phone
