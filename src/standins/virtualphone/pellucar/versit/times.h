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

/// The seconds of an ISO 8601 duration of weeks, days, hours, minutes and seconds, such as
/// "-PT15M"; none for anything else.
std::optional<qint64> parseDuration(QStringView text);

/// An empty record for a moment that is invalid or that a record cannot hold.
Date toUtcRecord(const QDateTime& moment);

/// 20260131T120000, the record's numbers as they stand.
QByteArray localText(const Date& date);
/// The same, marked as UTC.
QByteArray utcText(const Date& date);
/// A moment of a record in UTC as the phone writes it in that form.
QByteArray momentText(const Date& utc, TimeForm form);

} // namespace virtualphone::versit
