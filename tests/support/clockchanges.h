#pragma once

// Alarms on the mornings that the clock changes, where a lead in real minutes and one read off
// the clocks differ by an hour.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace support {

/// An entry at 04:00 with an alarm at 01:30, on the mornings that the clock goes forward and back
/// in a zone north and one south of the equator: the alarm comes 90 or 210 minutes of real time
/// before the entry, where the clocks show 150.
struct AlarmAcrossAChange
{
    const char* zone;
    /// The PC's local times.
    const char16_t* start;
    const char16_t* alarm;
    /// The same moments in UTC.
    const char16_t* startsAt;
    const char16_t* ringsAt;
};

inline constexpr AlarmAcrossAChange kAlarmsAcrossAChange[] = {
    {"Europe/Berlin", u"20270328T040000", u"20270328T013000", u"20270328T020000Z",
     u"20270328T003000Z"},
    {"Europe/Berlin", u"20271031T040000", u"20271031T013000", u"20271031T030000Z",
     u"20271030T233000Z"},
    {"Australia/Sydney", u"20270404T040000", u"20270404T013000", u"20270403T180000Z",
     u"20270403T143000Z"},
    {"Australia/Sydney", u"20271003T040000", u"20271003T013000", u"20271002T170000Z",
     u"20271002T153000Z"},
};

/// A vCalendar UTC text as the phone's dump writes the moment.
inline QString isoMoment(const char16_t* utcText)
{
    const QString text = QString::fromUtf16(utcText);
    return QDateTime(QDate::fromString(text.left(8), u"yyyyMMdd"_qs),
                     QTime::fromString(text.mid(9, 6), u"HHmmss"_qs), Qt::UTC)
        .toString(Qt::ISODate);
}

} // namespace support
