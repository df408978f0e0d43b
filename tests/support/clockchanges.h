#pragma once

// Alarms on the mornings that the clock changes, where a lead in real minutes and one read off
// the clocks differ by an hour, and entries in the hour that the clock passes twice.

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

/// An entry within the hour that the PC's clock passes twice as its summer time ends, or that
/// spans it: the PC's side holds a time there as the moment in UTC where the clock's time alone
/// would name the first pass, an hour early.
struct TimesInTheRepeatedHour
{
    const char* zone;
    /// The moments, in UTC.
    const char16_t* start;
    const char16_t* end;
    /// The same as the PC's side holds them.
    const char16_t* pcStart;
    const char16_t* pcEnd;
};

inline constexpr TimesInTheRepeatedHour kTimesInTheRepeatedHour[] = {
    {"Australia/Sydney", u"20270403T160000Z", u"20270403T170000Z", u"20270403T160000Z",
     u"20270404T030000"},
    {"Australia/Sydney", u"20270403T143000Z", u"20270403T163000Z", u"20270404T013000",
     u"20270403T163000Z"},
    {"Australia/Sydney", u"20270403T150000Z", u"20270403T153000Z", u"20270404T020000",
     u"20270404T023000"},
    {"America/New_York", u"20271107T063000Z", u"20271107T073000Z", u"20271107T063000Z",
     u"20271107T023000"},
};

/// A local time of a year whose rules differ from today's, and the first moment at which the
/// zone's clock showed it in that year: New York's summer time ended on 29 October 2006, not on 5
/// November, and Sydney's on 25 March 2007, not on 1 April.
struct PastPass
{
    const char* zone;
    const char16_t* local;
    /// Empty where the clock showed the time once that year.
    const char16_t* firstPass;
    /// The moment of the second pass, or the only one.
    const char16_t* lastPass;
};

inline constexpr PastPass kPassesOfPastYears[] = {
    {"America/New_York", u"20061105T013000", u"", u"20061105T063000Z"},
    {"America/New_York", u"20061029T013000", u"20061029T053000Z", u"20061029T063000Z"},
    {"Australia/Sydney", u"20070401T023000", u"", u"20070331T163000Z"},
    {"Australia/Sydney", u"20070325T023000", u"20070324T153000Z", u"20070324T163000Z"},
    {"Australia/Sydney", u"20080406T023000", u"20080405T153000Z", u"20080405T163000Z"},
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
