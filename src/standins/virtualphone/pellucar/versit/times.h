#pragma once

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/clock.h"

#include <QDateTime>

#include <optional>

namespace virtualphone::versit {

/// A date, or date and time, of ISO 8601 with or without separators. Without a zone of its own or
/// a known `zoneId` it is a time of `unmarked`. Invalid for anything else.
QDateTime parseTime(QStringView text, const QByteArray& zoneId = {},
                    const Clock& unmarked = Clock::phone());

/// An ISO 8601 duration of weeks, days, hours, minutes and seconds, such as "-PT15M" or "-P1DT2H":
/// its weeks and days, which a clock counts as days, apart from its hours, minutes and seconds,
/// which count in real time. Both carry the duration's sign.
struct Duration
{
    qint64 days = 0;
    qint64 seconds = 0;

    /// The whole duration with every day taken as 86,400 seconds, for a bound on its length.
    qint64 nominalSeconds() const;
};

/// The duration of the text; none for anything else, and for one whose numbers or whole length in
/// seconds do not fit in 64 bits, so that `nominalSeconds` always does.
std::optional<Duration> parseDuration(QStringView text);

/// An empty record for a moment that is invalid or that a record cannot hold.
Date toUtcRecord(const QDateTime& moment);

/// 20260131T120000, the record's numbers as they stand.
QByteArray localText(const Date& date);
/// The same, marked as UTC.
QByteArray utcText(const Date& date);
/// A moment of a record in UTC as the phone writes it in that form.
QByteArray momentText(const Date& utc, TimeForm form);

} // namespace virtualphone::versit
