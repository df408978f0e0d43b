// The days on which the pane shows the phone's entries, against python3-dateutil's rules for the
// same entries, with the PC in more than one time zone.

#include "harvane/calendar/calendarcontainer.h"
#include "harvane/calendar/calendarhandler.h"
#include "harvane/calendar/calendarhandlerthread.h"
#include "harvane/calendar/dayaction.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;

namespace {

// Each entry stands for one kind of repetition. The D2 rule includes its end: 31 March is 86 days
// after 4 January, an even number, so it is the last occurrence. W2 loses 19 January to its
// exception, and "Three days" has no rule but covers three dates. The leap-day entry is in local
// time, without a Z, while the others are fixed UTC moments.
const QByteArray kEntries =
    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20270112T170000Z\r\nDTEND:20270112T180000Z\r\n"
    "SUMMARY:Once\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20270104T170000Z\r\nDTEND:20270104T180000Z\r\n"
    "SUMMARY:Every other day\r\nRRULE:D2 20270331T170000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20270105T170000Z\r\nDTEND:20270105T180000Z\r\n"
    "SUMMARY:Two-weekly\r\nRRULE:W2 TU #0\r\nEXDATE:20270119T170000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20270120T170000Z\r\nDTEND:20270122T180000Z\r\n"
    "SUMMARY:Three days\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20270131T170000Z\r\nDTEND:20270131T180000Z\r\n"
    "SUMMARY:Two-monthly\r\nRRULE:MD2 31 #0\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nX-VELOAGENDAENTRYTYPE:ANNIVERSARY\r\nDTSTART:20240229T000000\r\n"
    "DTEND:20240301T000000\r\nSUMMARY:Leap day\r\nRRULE:YM1 2 #0\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

/// The same entries as dateutil's rules, their dates printed as JSON by subject, in the zone of
/// the environment.
const char kExpected[] = R"(
import json, sys
from datetime import datetime, timezone
from dateutil.rrule import rrule, DAILY, WEEKLY, MONTHLY, YEARLY
start, end = datetime.fromisoformat(sys.argv[1]), datetime.fromisoformat(sys.argv[2])
def utc(*parts):
    return datetime(*parts, tzinfo=timezone.utc)
def local_days(moments):
    return [m.astimezone().date() for m in moments]
rules = {
    "Once": [utc(2027, 1, 12, 17)],
    "Every other day": list(rrule(DAILY, interval=2, dtstart=utc(2027, 1, 4, 17),
                                  until=utc(2027, 3, 31, 17))),
    "Two-weekly": [m for m in rrule(WEEKLY, interval=2, dtstart=utc(2027, 1, 5, 17),
                                    until=utc(2029, 1, 1)) if m != utc(2027, 1, 19, 17)],
    "Three days": [utc(2027, 1, 20, 17), utc(2027, 1, 21, 17), utc(2027, 1, 22, 17)],
    "Two-monthly": list(rrule(MONTHLY, interval=2, bymonthday=-1, dtstart=utc(2027, 1, 31, 17),
                              until=utc(2029, 1, 1))),
}
days = {subject: local_days(moments) for subject, moments in rules.items()}
days["Leap day"] = [m.date() for m in rrule(YEARLY, bymonth=2, bymonthday=29,
                                             dtstart=datetime(2024, 2, 29), until=datetime(2029, 1, 1))]
print(json.dumps({s: sorted(d.isoformat() for d in v if start.date() <= d <= end.date())
                  for s, v in days.items()}))
)";

using DaysBySubject = QMap<QString, QStringList>;

// Runs the rules in a Python process, which takes its zone from the environment, so the zone has
// to be set before the call. Both ends of the range are included. The rules without an end are cut
// off at 1 January 2029, so the range must lie before that. The "31" of the two-monthly entry is
// expected as the last day of the month, which is the 30th in September and November.
DaysBySubject expectedDays(const QDate& from, const QDate& to)
{
    const auto result = support::runPython(QString::fromLatin1(kExpected),
                                           {from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    // Not fatal, since the function returns a value and gtest's ASSERT macros need a void one.
    // After a failed run the comparison in the caller fails as well.
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    DaysBySubject days;
    const QJsonObject parsed = QJsonDocument::fromJson(result.output).object();
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        for (const auto& day : it.value().toArray())
            days[it.key()].append(day.toString());
    }
    return days;
}

// Asks the pane for one day after the other, as its view would. Because the days are walked
// upwards, each subject's list is in ascending order and can be compared directly with the sorted
// lists from Python. The subjects serve as keys and have to be unique among the entries.
DaysBySubject shownDays(QellCalendarContainer& pane, const QDate& from, const QDate& to)
{
    DaysBySubject days;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        QList<QellDayAction*> entries;
        // The pane fills the list with entries that belong to the caller, hence the qDeleteAll
        // once their subjects have been read.
        pane.entriesOn(day, &entries);
        for (const QellDayAction* entry : entries)
            days[entry->field(QStringLiteral("Subject"), true)].append(day.toString(Qt::ISODate));
        qDeleteAll(entries);
    }
    return days;
}

/// The phone's calendar as the pane holds it after one query, in the zone of the moment.
struct ReadCalendar
{
    // The zone has to be set before this runs, because the entries' moments become local days
    // while they are read. A test with several zones therefore builds a new one for each.
    explicit ReadCalendar(const QString& serial)
    {
        handler.serial = serial;
        QSignalSpy results(&handler, &QellCalendarHandler::Sig_queryResults);
        handler.startQuery();
        EXPECT_TRUE(support::waitUntil([&] { return !results.isEmpty(); }));
        pane.doCalendarQueryResults(handler.results());
    }

    // Declared before the pane, so it is destroyed after it and its results outlast the pane that
    // was given them.
    QellCalendarHandler handler;
    QellCalendarContainer pane;
};

/// The tip line of a timed entry of the dump, from its own UTC moments: "hh:mm - hh:mm", a tab
/// and the subject.
QString tipLineOf(const QJsonObject& entry)
{
    // Uses the zone of the moment, so it is called while the test's PcZone is in scope: 17:00 UTC
    // in January gives 17:00 with UTC and 09:00 with Los Angeles.
    const auto local = [&](const char* key) {
        return QDateTime::fromString(entry[QLatin1String(key)].toString(), Qt::ISODate)
            .toLocalTime()
            .toString(QStringLiteral("hh:mm"));
    };
    // The blank after the subject is part of the pane's line, and the texts are compared exactly.
    return local("start") + QStringLiteral(" - ") + local("end") + u'\t'
           + entry[QStringLiteral("subject")].toString() + u' ';
}

} // namespace

TEST(PaneRecurrence, EveryEntryShowsOnTheDaysOfItsRuleInEachTimeZone)
{
    QellCalendarHandlerThread::setFirstQueryWait(0ms);
    support::VirtualPhone phone;
    phone.importData(QStringLiteral("vcs"), kEntries);
    for (const char* zone : {"UTC", "America/Los_Angeles"}) {
        // Stands before the read, and is undone at the end of the round, after the calendar read
        // under it has gone.
        const support::PcZone scope(zone);
        ReadCalendar read(phone.serial());
        ASSERT_EQ(read.handler.results().size(), 6) << zone;
        QellCalendarContainer& pane = read.pane;

        // Two months' grids, and the February of a leap year.
        for (const auto& [from, to] : {std::pair(QDate(2026, 12, 28), QDate(2027, 2, 7)),
                                       std::pair(QDate(2027, 2, 22), QDate(2027, 4, 4)),
                                       std::pair(QDate(2028, 1, 31), QDate(2028, 3, 12))}) {
            // Each range is a grid of six weeks, 42 days from a Monday. In Los Angeles the second
            // one contains the change to summer time, where 17:00 UTC moves from 9:00 to 10:00 but
            // stays on the same day. The third holds 29 February 2028, the first return of the
            // leap-day entry within these ranges, as 2027 has no such day.
            DaysBySubject expected = expectedDays(from, to);
            for (auto it = expected.begin(); it != expected.end();) {
                it = it.value().isEmpty() ? expected.erase(it) : std::next(it);
            }
            EXPECT_EQ(shownDays(pane, from, to), expected)
                << zone << " " << from.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(PaneRecurrence, ADaysTipListsItsEntriesAsThePhonesDumpHoldsThem)
{
    QellCalendarHandlerThread::setFirstQueryWait(0ms);
    support::VirtualPhone phone;
    phone.importData(QStringLiteral("vcs"), kEntries);
    // Keyed by subject, so that the expected lines do not depend on the order of the dump.
    QMap<QString, QJsonObject> dumped;
    for (const auto& entry : phone.dump(QStringLiteral("calendar")))
        dumped.insert(entry[QStringLiteral("subject")].toString(), entry.toObject());
    for (const char* zone : {"UTC", "America/Los_Angeles"}) {
        const support::PcZone scope(zone);
        ReadCalendar read(phone.serial());
        // On its own day the single meeting stands beside the day of the every-other-day one,
        // both at 17:00 UTC: the same time, so in the order of their subjects.
        const QDate day = QDateTime(QDate(2027, 1, 12), QTime(17, 0), Qt::UTC).toLocalTime().date();
        QList<TipLine> lines;
        read.pane.dayTipLines(day, &lines, QStringLiteral("Tuesday"));
        // Fatal on a wrong count, because the lines are then read by index.
        ASSERT_EQ(lines.size(), 3) << zone;
        // The heading handed in comes first and belongs to no entry, which the index of -1 marks.
        EXPECT_EQ(lines[0].index, -1);
        EXPECT_EQ(lines[0].text, u"Tuesday");
        // The dump holds the first occurrence, on 4 January, and 12 January is its fourth
        // repetition. Neither zone changes its offset between the two days, so the local times of
        // the first one are valid here.
        EXPECT_EQ(lines[1].text, tipLineOf(dumped.value(QStringLiteral("Every other day"))))
            << zone;
        EXPECT_EQ(lines[2].text, tipLineOf(dumped.value(QStringLiteral("Once")))) << zone;
    }
}
