// A series in UTC that leaves out occurrences on both sides of Sydney's end of summer time, on 4
// April 2027, carried from each PC calendar to the phone on a clock held at 25 March: each of
// those occurrences stays out on the phone, whichever clock the phone or the store repeats the
// series on, and the occurrence that an instance moved is there once, at its new time. The
// phone's own series that leaves out its first occurrence after the end or the start of summer
// time, carried through each PC calendar to the next phone, leaves it out there too, as does one
// whose last occurrence falls in the second pass of the hour that the clock repeats, carried
// through Lotus Notes in Sydney and New York. An entry of a past year whose zone's changes of
// summer time fell on other days than today's rules give reaches either phone from each PC
// calendar, and comes back, at its moment, and so does a series of such a year in the PC's zone
// with its cancelled and moved occurrences, through Windows Calendar.

#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

/// The day that the clock is held at, so that the partnership's calendar window runs from 18
/// March to 25 April.
constexpr const char* kToday = "2027-03-25 12:00:00";

/// Every day at 09:30 UTC from 27 March to 14 April, 20:30 in Sydney before the change and 19:30
/// after it. Two days are left out, one on either side; three occurrences are moved to 15:00
/// UTC, one before the change, one on its day and one after it.
const QByteArray kSeries = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:across@example.org\r\nDTSTAMP:20270101T000000Z\r\n"
                           "SUMMARY:Across the change\r\n"
                           "DTSTART:20270327T093000Z\r\nDTEND:20270327T103000Z\r\n"
                           "RRULE:FREQ=DAILY;UNTIL=20270414T093000Z\r\n"
                           "EXDATE:20270329T093000Z\r\nEXDATE:20270405T093000Z\r\n"
                           "END:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:across@example.org\r\nDTSTAMP:20270101T000000Z\r\n"
                           "SUMMARY:Across the change\r\nRECURRENCE-ID:20270331T093000Z\r\n"
                           "DTSTART:20270331T150000Z\r\nDTEND:20270331T160000Z\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:across@example.org\r\nDTSTAMP:20270101T000000Z\r\n"
                           "SUMMARY:Across the change\r\nRECURRENCE-ID:20270404T093000Z\r\n"
                           "DTSTART:20270404T150000Z\r\nDTEND:20270404T160000Z\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:across@example.org\r\nDTSTAMP:20270101T000000Z\r\n"
                           "SUMMARY:Across the change\r\nRECURRENCE-ID:20270407T093000Z\r\n"
                           "DTSTART:20270407T150000Z\r\nDTEND:20270407T160000Z\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";

/// The occurrences that the file leaves out or moves, and those it keeps beside them.
const QStringList kLeftOut{u"2027-03-29T09:30:00Z"_qs, u"2027-03-31T09:30:00Z"_qs,
                           u"2027-04-04T09:30:00Z"_qs, u"2027-04-05T09:30:00Z"_qs,
                           u"2027-04-07T09:30:00Z"_qs};
const QStringList kKept{u"2027-03-30T09:30:00Z"_qs, u"2027-04-03T09:30:00Z"_qs,
                        u"2027-04-06T09:30:00Z"_qs, u"2027-04-08T09:30:00Z"_qs};
const QStringList kMoved{u"2027-03-31T15:00:00Z"_qs, u"2027-04-04T15:00:00Z"_qs,
                         u"2027-04-07T15:00:00Z"_qs};

/// A store that repeats the series on the PC's clock has an occurrence an hour away from the
/// file's across the change; one an hour away or nearer is that occurrence.
constexpr qint64 kSameOccurrence = 3600;

/// The start of every entry that the phone holds, and of every occurrence of its series, as the
/// calendar reader gives them.
QList<QDateTime> phoneStarts(const QString& file)
{
    const support::Finished read =
        support::runPython(u"import sys\n"
                           "sys.path.insert(0, sys.argv[1])\n"
                           "import calendars\n"
                           "for item in calendars.read(sys.argv[2]):\n"
                           "    fields = dict(item)\n"
                           "    print(fields.get('occurrences', fields.get('DTSTART')))\n"_qs,
                           {QStringLiteral(FIDELITY_SOURCE "/readers"), file});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    QList<QDateTime> starts;
    for (const QString& start :
         QString::fromUtf8(read.output).split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts))
        starts << QDateTime::fromString(start, Qt::ISODate);
    return starts;
}

/// Whether one of the starts is the occurrence at `when`, on either clock.
bool holds(const QList<QDateTime>& starts, const QString& when)
{
    const QDateTime occurrence = QDateTime::fromString(when, Qt::ISODate);
    return std::any_of(starts.begin(), starts.end(), [&](const QDateTime& start) {
        return std::abs(start.secsTo(occurrence)) <= kSameOccurrence;
    });
}

/// Takes `calendar` along `route` on a clock held at `today`, with the trip's `options`; the
/// folder of the trip's files.
QString travelled(const char* route, const QString& name, const QByteArray& calendar,
                  const char* today = kToday, const QStringList& options = {})
{
    const QString input = support::writeFile(support::scratchPath(name), calendar);
    const QString output = support::scratchPath(name + u"-trip"_qs);
    const support::Finished trip = support::runOnTheClockAt(
        QString::fromLatin1(today), QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
        options + QStringList{QString::fromLatin1(route), input, output});
    EXPECT_EQ(trip.exitCode, 0) << trip.output.constData() << trip.errors.constData();
    return output;
}

class LeftOutAcrossTheChange : public testing::TestWithParam<const char*>
{
};

TEST_P(LeftOutAcrossTheChange, EveryOccurrenceThatTheSeriesLeavesOutStaysOutOnThePhone)
{
    const support::PcZone sydney("Australia/Sydney");
    const QString output = travelled(GetParam(), u"across.ics"_qs, kSeries);
    ASSERT_FALSE(testing::Test::HasFailure());

    const QString phone = QDir(output).filePath(u"middle.vcs"_qs);
    const QList<QDateTime> starts = phoneStarts(phone);
    const QByteArray held = support::readFile(phone);
    for (const QString& occurrence : kLeftOut)
        EXPECT_FALSE(holds(starts, occurrence)) << occurrence.toStdString() << '\n' << held.data();
    for (const QString& occurrence : kKept)
        EXPECT_TRUE(holds(starts, occurrence)) << occurrence.toStdString() << '\n' << held.data();
    for (const QString& moved : kMoved) {
        const QDateTime at = QDateTime::fromString(moved, Qt::ISODate);
        EXPECT_EQ(starts.count(at), 1) << moved.toStdString() << '\n' << held.data();
    }
}

INSTANTIATE_TEST_SUITE_P(FromEachPcCalendar, LeftOutAcrossTheChange,
                         testing::Values("wincalendar-phone-wincalendar", "outlook-phone-outlook",
                                         "notes-phone-notes", "organizer-phone-organizer"));

/// A phone's own weekly series across one of Sydney's changes of summer time, which the phone
/// repeats at its start's time of day on the PC's clock, with an exception written at the
/// start's time in UTC, as a phone on UTC's clock writes it: after the change it lies an hour
/// from the occurrence that it leaves out.
struct PhoneSeries
{
    const char* name;
    /// The day that the clock is held at, so that the calendar window holds the series.
    const char* today;
    const char* calendar;
    const char* leftOut;
    std::vector<const char*> kept;
};

const PhoneSeries kPhoneSeries[] = {
    // 00:30 on Mondays in Sydney before the end of summer time on 4 April 2027, 23:30 on Sundays
    // after it; the exception, at 23:30 on Sunday 4 April, leaves out Monday 5 April's.
    {"EndOfSummerTime",
     kToday,
     "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Monday night\r\n"
     "DTSTART:20270328T133000Z\r\nDTEND:20270328T143000Z\r\n"
     "RRULE:W1 SU #6\r\nEXDATE:20270404T133000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "2027-04-04T14:30:00Z",
     {"2027-03-28T13:30:00Z", "2027-04-11T14:30:00Z", "2027-04-18T14:30:00Z"}},
    // 23:00 on Saturdays in Sydney, 13:00 UTC before the start of summer time on 3 October 2027
    // and 12:00 after it; the exception, at midnight of Sunday 10 October, leaves out Saturday
    // 9 October's.
    {"StartOfSummerTime",
     "2027-09-26 12:00:00",
     "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Saturday night\r\n"
     "DTSTART:20270925T130000Z\r\nDTEND:20270925T140000Z\r\n"
     "RRULE:W1 SA #5\r\nEXDATE:20271009T130000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "2027-10-09T12:00:00Z",
     {"2027-09-25T13:00:00Z", "2027-10-02T13:00:00Z", "2027-10-16T12:00:00Z",
      "2027-10-23T12:00:00Z"}},
};

class PhonesExceptionAcrossTheChange
    : public testing::TestWithParam<std::tuple<const char*, PhoneSeries>>
{
};

TEST_P(PhonesExceptionAcrossTheChange, TheOccurrenceThatItLeavesOutStaysOutOnTheNextPhone)
{
    const auto& [route, series] = GetParam();
    const support::PcZone sydney("Australia/Sydney");
    const QString output = travelled(route, u"own.vcs"_qs, series.calendar, series.today);
    ASSERT_FALSE(testing::Test::HasFailure());

    const QString phone = QDir(output).filePath(u"last.vcs"_qs);
    const QList<QDateTime> starts = phoneStarts(phone);
    const QByteArray held = support::readFile(phone);
    const auto at = [](const char* when) {
        return QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate);
    };
    EXPECT_FALSE(starts.contains(at(series.leftOut))) << held.data();
    for (const char* kept : series.kept)
        EXPECT_EQ(starts.count(at(kept)), 1) << kept << '\n' << held.data();
}

INSTANTIATE_TEST_SUITE_P(
    ThroughEachPcCalendar, PhonesExceptionAcrossTheChange,
    testing::Combine(testing::Values("phone-wincalendar-phone", "phone-outlook-phone",
                                     "phone-notes-phone", "phone-organizer-phone"),
                     testing::ValuesIn(kPhoneSeries)),
    [](const testing::TestParamInfo<PhonesExceptionAcrossTheChange::ParamType>& info) {
        QString route = QString::fromLatin1(std::get<0>(info.param));
        route.remove(u'-');
        return route.toStdString() + '_' + std::get<1>(info.param).name;
    });

/// A phone's weekly series at a time of the hour that the PC's clock passes twice as its summer
/// time ends, whose last occurrence falls on that night and which leaves out the one before it:
/// Lotus Notes holds the last instance in the second pass, and the next phone gets the series with
/// that occurrence left out.
struct LastInTheRepeatedHour
{
    const char* zone;
    /// The day that the clock is held at, whose calendar window holds the series.
    const char* today;
    const char* start;
    const char* leftOut;
    /// The occurrences, in UTC: the next phone repeats the series in UTC, which may place the last
    /// at the first pass of its time.
    QStringList kept;
    const char* gone;
};

std::ostream& operator<<(std::ostream& out, const LastInTheRepeatedHour& row)
{
    return out << row.zone << " " << row.start;
}

class LastOccurrenceInTheSecondPass : public testing::TestWithParam<LastInTheRepeatedHour>
{
};

TEST_P(LastOccurrenceInTheSecondPass, TheSeriesComesToTheNextPhoneThroughNotesWithItsException)
{
    const LastInTheRepeatedHour& row = GetParam();
    const support::PcZone pcZone(row.zone);
    const QByteArray start(row.start);
    const QByteArray series = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                              "SUMMARY:Night shift\r\nDTSTART:"
                              + start + "\r\nDTEND:" + start + "\r\nRRULE:W1 SU #3\r\nEXDATE:"
                              + QByteArray(row.leftOut) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString output = travelled("phone-notes-phone", u"night.vcs"_qs, series, row.today);
    ASSERT_FALSE(testing::Test::HasFailure());

    const QString phone = QDir(output).filePath(u"last.vcs"_qs);
    const QList<QDateTime> starts = phoneStarts(phone);
    const QByteArray held = support::readFile(phone);
    EXPECT_EQ(starts.size(), row.kept.size()) << held.data();
    for (const QString& kept : row.kept)
        EXPECT_TRUE(holds(starts, kept)) << kept.toStdString() << '\n' << held.data();
    EXPECT_FALSE(holds(starts, QString::fromLatin1(row.gone))) << held.data();
}

INSTANTIATE_TEST_SUITE_P(
    SydneyAndNewYork, LastOccurrenceInTheSecondPass,
    testing::Values(LastInTheRepeatedHour{"Australia/Sydney",
                                          "2027-03-15 12:00:00",
                                          "20270321T023000",
                                          "20270328T023000",
                                          {u"2027-03-20T15:30:00Z"_qs, u"2027-04-03T16:30:00Z"_qs},
                                          "2027-03-27T15:30:00Z"},
                    LastInTheRepeatedHour{"America/New_York",
                                          "2027-10-20 12:00:00",
                                          "20271024T013000",
                                          "20271031T013000",
                                          {u"2027-10-24T05:30:00Z"_qs, u"2027-11-07T06:30:00Z"_qs},
                                          "2027-10-31T05:30:00Z"}));

/// A past year's entries, each an hour on the zone's clock of that year, on a day in the weeks
/// between the change of summer time of that year and the one that today's rules give, and on a
/// day before both.
struct PastYear
{
    const char* zone;
    /// The day that the clock is held at, so that the calendar window holds both entries.
    const char* today;
    const char* between;
    const char* before;
};

constexpr PastYear kPastYears[] = {
    // New York's summer time of 2006 ended on 29 October, where today's rules end it on 5
    // November: 10:00 on 1 November was 15:00 UTC.
    {"America/New_York", "2006-10-25 12:00:00", "2006-11-01T15:00:00Z", "2006-10-26T14:00:00Z"},
    // Sydney's of 2007 ended on 25 March, where today's rules end it on 1 April: 09:00 on 28
    // March was 23:00 UTC of the day before.
    {"Australia/Sydney", "2007-03-20 12:00:00", "2007-03-27T23:00:00Z", "2007-03-20T23:00:00Z"},
    // New York's began on 2 April 2006, where today's rules begin it on 12 March: 10:00 on 20
    // March was 15:00 UTC.
    {"America/New_York", "2006-03-15 12:00:00", "2006-03-20T15:00:00Z", "2006-03-10T15:00:00Z"},
    // Sydney's began on 28 October 2007, where today's rules begin it on 7 October: 09:00 on 16
    // October was 23:00 UTC of the day before.
    {"Australia/Sydney", "2007-10-05 12:00:00", "2007-10-15T23:00:00Z", "2007-10-02T23:00:00Z"},
};

/// An event of an hour from `start`, an instant "YYYY-MM-DDTHH:MM:SSZ".
QByteArray pastEvent(const char* uid, const char* start)
{
    const QDateTime from = QDateTime::fromString(QString::fromLatin1(start), Qt::ISODate);
    const auto text = [](const QDateTime& at) {
        return at.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
    };
    return "BEGIN:VEVENT\r\nUID:" + QByteArray(uid) + "@example.org\r\nDTSTAMP:20000101T000000Z\r\n"
           + "SUMMARY:" + QByteArray(uid) + "\r\nDTSTART:" + text(from)
           + "\r\nDTEND:" + text(from.addSecs(3600)) + "\r\nEND:VEVENT\r\n";
}

using PastYearTrip = std::tuple<const char*, const char*>;

class PastYearsEntries : public testing::TestWithParam<PastYearTrip>
{
};

TEST_P(PastYearsEntries, ReachThePhoneAndComeBackAtTheirMoments)
{
    const auto [route, phone] = GetParam();
    for (const PastYear& year : kPastYears) {
        SCOPED_TRACE(std::string(year.zone) + " " + year.today);
        const support::PcZone zone(year.zone);
        const QByteArray calendar =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//EN\r\n"
            + pastEvent("between", year.between) + pastEvent("before", year.before)
            + "END:VCALENDAR\r\n";
        const QString name = u"past-%1.ics"_qs.arg(QString::fromLatin1(year.today).left(10));
        const QString output = travelled(route, name, calendar, year.today,
                                         {u"--phone="_qs + QString::fromLatin1(phone)});
        ASSERT_FALSE(testing::Test::HasFailure());
        QList<QDateTime> expected{
            QDateTime::fromString(QString::fromLatin1(year.before), Qt::ISODate),
            QDateTime::fromString(QString::fromLatin1(year.between), Qt::ISODate)};
        for (const QString& held : {u"middle.vcs"_qs, u"last.ics"_qs}) {
            const QString file = QDir(output).filePath(held);
            QList<QDateTime> starts = phoneStarts(file);
            std::sort(starts.begin(), starts.end());
            EXPECT_EQ(starts, expected) << held.toStdString() << '\n'
                                        << support::readFile(file).data();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FromEachPcCalendar, PastYearsEntries,
    testing::Combine(testing::Values("wincalendar-phone-wincalendar", "outlook-phone-outlook",
                                     "notes-phone-notes", "organizer-phone-organizer"),
                     testing::Values("KV-500", "KV-40")));

/// A weekly series of a past year at 10:00 in the PC's zone, as Windows Calendar keeps it with
/// the zone's rules of today, which differ from that year's: one occurrence cancelled, another
/// moved, and an end in UTC.
struct PastYearSeries
{
    const char* zone;
    const char* today;
    /// The zone as the calendar describes it.
    const char* timeZone;
    /// The series' times, and those of its moved occurrence.
    const char* series;
    const char* moved;
    /// Where the phone and the next calendar hold the occurrences that take place and the moved
    /// one.
    QStringList starts;
};

const PastYearSeries kPastYearSeries[] = {
    // New York's summer time of 2006 ended on 29 October, where today's rules end it on 5
    // November: the series is at 14:00 UTC on 25 October and at 15:00 UTC from 1 November.
    {"America/New_York",
     "2006-10-20 12:00:00",
     "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nDTSTART:20001105T020000\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
     "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:20000312T020000\r\n"
     "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
     "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n",
     "DTSTART;TZID=America/New_York:20061025T100000\r\n"
     "DTEND;TZID=America/New_York:20061025T110000\r\n"
     "RRULE:FREQ=WEEKLY;UNTIL=20061122T150000Z\r\n"
     "EXDATE;TZID=America/New_York:20061108T100000\r\n",
     "RECURRENCE-ID;TZID=America/New_York:20061101T100000\r\n"
     "DTSTART;TZID=America/New_York:20061101T140000\r\n"
     "DTEND;TZID=America/New_York:20061101T150000\r\n",
     {u"2006-10-25T14:00:00Z"_qs, u"2006-11-15T15:00:00Z"_qs, u"2006-11-22T15:00:00Z"_qs,
      u"2006-11-01T19:00:00Z"_qs}},
    // São Paulo kept summer time in January 2018, which today's rules do not: 10:00 was 12:00
    // UTC.
    {"America/Sao_Paulo",
     "2018-01-02 12:00:00",
     "BEGIN:VTIMEZONE\r\nTZID:America/Sao_Paulo\r\nBEGIN:STANDARD\r\nDTSTART:20000101T000000\r\n"
     "TZOFFSETFROM:-0300\r\nTZOFFSETTO:-0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n",
     "DTSTART;TZID=America/Sao_Paulo:20180103T100000\r\n"
     "DTEND;TZID=America/Sao_Paulo:20180103T110000\r\n"
     "RRULE:FREQ=WEEKLY;UNTIL=20180124T120000Z\r\n"
     "EXDATE;TZID=America/Sao_Paulo:20180117T100000\r\n",
     "RECURRENCE-ID;TZID=America/Sao_Paulo:20180110T100000\r\n"
     "DTSTART;TZID=America/Sao_Paulo:20180110T140000\r\n"
     "DTEND;TZID=America/Sao_Paulo:20180110T150000\r\n",
     {u"2018-01-03T12:00:00Z"_qs, u"2018-01-24T12:00:00Z"_qs, u"2018-01-10T16:00:00Z"_qs}},
};

TEST(PastYearSeriesInThePcsZone, KeepsItsCancelledAndMovedOccurrencesThroughThePhone)
{
    for (const PastYearSeries& year : kPastYearSeries) {
        SCOPED_TRACE(std::string(year.zone) + " " + year.today);
        const support::PcZone zone(year.zone);
        const QByteArray head = "BEGIN:VEVENT\r\nUID:weekly@example.org\r\n"
                                "DTSTAMP:20000101T000000Z\r\n";
        const QByteArray calendar =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kavrel tests//EN\r\n"
            + QByteArray(year.timeZone) + head + "SUMMARY:Weekly\r\n" + year.series
            + "END:VEVENT\r\n" + head + "SUMMARY:Moved\r\n" + year.moved
            + "END:VEVENT\r\nEND:VCALENDAR\r\n";
        const QString name = u"series-%1.ics"_qs.arg(QString::fromLatin1(year.today).left(4));
        const QString output =
            travelled("wincalendar-phone-wincalendar", name, calendar, year.today);
        ASSERT_FALSE(testing::Test::HasFailure());
        QStringList expected = year.starts;
        expected.sort();
        for (const QString& held : {u"middle.vcs"_qs, u"last.ics"_qs}) {
            const QString file = QDir(output).filePath(held);
            QStringList starts;
            for (const QDateTime& start : phoneStarts(file))
                starts << start.toUTC().toString(Qt::ISODate);
            starts.sort();
            EXPECT_EQ(starts.join(u' ').toStdString(), expected.join(u' ').toStdString())
                << held.toStdString() << '\n'
                << support::readFile(file).data();
        }
    }
}

} // namespace
