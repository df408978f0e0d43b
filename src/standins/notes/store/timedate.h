#pragma once

// Moments as the runtime stores them: hundredths of a second since midnight GMT in the first
// word, the Julian day in the low 24 bits of the second.

#include "notes/notesapi.h"

#include <QDateTime>

#include <optional>

namespace notesstore {

using notes::TIMEDATE;

constexpr notes::DWORD kDayMask = 0x00FFFFFF;

/// The TIMEDATE of a moment (its time in UTC).
TIMEDATE toTimeDate(const QDateTime& moment);
/// A date without a time.
TIMEDATE dateOnly(const QDate& date);
/// The moment, in UTC; none for a value without a date or a time.
std::optional<QDateTime> toDateTime(const TIMEDATE& value);

bool hasTime(const TIMEDATE& value);
bool hasDate(const TIMEDATE& value);
/// The Julian day of the value, or ANYDAY.
notes::DWORD julianDay(const TIMEDATE& value);

TIMEDATE minimumTimeDate();
TIMEDATE maximumTimeDate();

/// Orders two values: first the day, then the time.
int compare(const TIMEDATE& first, const TIMEDATE& second);

/// The text that note files hold: "2026-03-05T10:30:00.00Z", "2026-03-05" or "T10:30:00.00".
QString toText(const TIMEDATE& value);
std::optional<TIMEDATE> fromText(const QString& text);

} // namespace notesstore
