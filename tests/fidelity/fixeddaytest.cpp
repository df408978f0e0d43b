// Trips on the days where an entry of the corpus, which takes its days from today, falls in or
// next to an hour that the PC's clock passes twice or skips as its summer time ends or begins:
// the corpus is made, and sync-roundtrip fills, carries and compares it, under the clock of that
// day in that zone.

#include "comparison.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

struct DayTrip
{
    const char* zone;
    /// The day that the PC's clock shows, at noon.
    const char* day;
    const char* path;
    const char* input;
    /// Whether the trip is the leg of an edit in the middle.
    bool edit;
};

std::ostream& operator<<(std::ostream& out, const DayTrip& trip)
{
    return out << trip.zone << " " << trip.day << " " << trip.path << " " << trip.input;
}

constexpr DayTrip kDayTrips[] = {
    // Outlook's user types a start, and on the next day an end, in the second pass of the hour
    // that Sydney's clock passes twice on 4 April 2027.
    {"Australia/Sydney", "2027-03-15", "outlook-phone-outlook", "folds.ics", true},
    {"Australia/Sydney", "2027-03-16", "outlook-phone-outlook", "folds.ics", true},
    // Lotus Notes repeats a Berlin series whose first occurrence is cancelled at the start's time
    // on the PC's clock, past a change of that clock that Berlin does not share.
    {"Australia/Sydney", "2027-10-02", "notes-phone-notes", "firsts.ics", false},
    {"America/New_York", "2028-10-28", "notes-phone-notes", "firsts.ics", false},
    // An event of an hour and a half that ends past the hour that Sydney's clock skips on
    // 3 October 2027.
    {"Australia/Sydney", "2027-09-29", "notes-phone-notes", "rare.ics", false},
    {"Australia/Sydney", "2027-09-29", "organizer-phone-organizer", "rare.ics", false},
    {"Australia/Sydney", "2027-09-29", "outlook-phone-outlook", "rare.ics", true},
    // The address book's user changes an entry by hand on a PC whose clock shows another day
    // than the machine's: the address book takes the file's time for the change.
    {"Europe/Berlin", "2027-02-10", "phone-addressbook-phone", "mapping.vcf", true},
};

/// Runs the program with the clock of it and of what it starts at noon of the trip's day.
support::Finished runOnTheDay(const DayTrip& trip, const QString& program,
                              const QStringList& arguments)
{
    return support::runOnTheClockAt(QString::fromLatin1(trip.day) + u" 12:00:00"_qs, program,
                                    arguments);
}

class OnTheDay : public testing::TestWithParam<DayTrip>
{
};

TEST_P(OnTheDay, EveryFieldTravelsAsTheStoresHoldIt)
{
    const DayTrip& trip = GetParam();
    const support::PcZone zone(trip.zone);
    const QString corpus = support::scratchPath(u"corpus"_qs);
    const support::Finished made =
        runOnTheDay(trip, QStringLiteral(SUITE_PYTHON),
                    {QStringLiteral(FIDELITY_SOURCE "/corpus/make.py"), corpus});
    ASSERT_EQ(made.exitCode, 0) << made.errors.constData();

    QStringList arguments;
    if (trip.edit)
        arguments << u"--edit=middle"_qs;
    arguments << QString::fromLatin1(trip.path)
              << QDir(corpus).filePath(QString::fromLatin1(trip.input))
              << support::scratchPath(u"trip"_qs);
    const support::Finished travelled = runOnTheDay(
        trip, QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs, arguments);
    EXPECT_EQ(travelled.exitCode, 0)
        << support::describeEnding(travelled) << "\n"
        << travelled.output.constData() << travelled.errors.constData();
}

INSTANTIATE_TEST_SUITE_P(Corpus, OnTheDay, testing::ValuesIn(kDayTrips));

// A day after 02:00 on the PC's clock, on the night that Sydney's clock skips from 02:00 to 03:00,
// is a time that the clock never shows: no store's user can type the end, and the typing fails
// with the time named, where it typed another.
TEST(OnTheDay, AnEndThatThePcsClockNeverShowsIsTypedNowhere)
{
    const support::PcZone sydney("Australia/Sydney");
    const QString input = support::writeFile(
        support::scratchPath(u"skipped.ics"_qs),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
        "SUMMARY:Night shift\r\nDTSTART:20271002T020000\r\nDURATION:P1D\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    for (const char* store : {"outlook", "notes", "organizer"}) {
        SCOPED_TRACE(store);
        const support::Finished typed =
            fidelity::runReader(u"fillcalendar.py"_qs, {QString::fromLatin1(store), input,
                                                        support::scratchPath(u"typed.json"_qs)});
        EXPECT_NE(typed.exitCode, 0) << typed.output.constData();
        EXPECT_TRUE(
            typed.errors.contains("2027-10-03 02:00:00, P1D after "
                                  "2027-10-02 02:00:00, is no time of the clock of this PC"))
            << typed.errors.constData();
    }
}

// Series in Berlin on the 29th and 30th of each month from 29 October 2027, each occurrence a day
// long, 24 hours long, or to the next day's 10:00 by its end: the Organizer's user types each
// occurrence as the file ends it, the one of a day on the 30th 25 hours long, past the end of
// summer time on the 31st, and the others 24 hours, and the trip keeps them so.
TEST(OnTheDay, EachOccurrenceOfASeriesTypedAsItsOwnEndsAsTheFileEndsIt)
{
    const support::PcZone berlin("Europe/Berlin");
    const struct
    {
        const char* summary;
        const char* lasting;
    } series[] = {
        {"A day", "DURATION:P1D"},
        {"Twenty-four hours", "DURATION:PT24H"},
        {"To the next day", "DTEND;TZID=Europe/Berlin:20271030T100000"},
    };
    QByteArray events;
    for (const auto& one : series) {
        events += QByteArray("BEGIN:VEVENT\r\nUID:") + one.summary + "\r\nSUMMARY:" + one.summary
                  + "\r\nDTSTART;TZID=Europe/Berlin:20271029T100000\r\n" + one.lasting
                  + "\r\nRRULE:FREQ=MONTHLY;COUNT=4;BYMONTHDAY=29,30\r\nEND:VEVENT\r\n";
    }
    const QString input = support::writeFile(
        support::scratchPath(u"across.ics"_qs),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//EN\r\n" + events + "END:VCALENDAR\r\n");
    const DayTrip trip{"Europe/Berlin", "2027-10-27", "organizer-phone-organizer", "", false};
    const support::Finished travelled =
        runOnTheDay(trip, QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                    {u"organizer-phone-organizer"_qs, input, support::scratchPath(u"trip"_qs)});
    EXPECT_EQ(travelled.exitCode, 0)
        << support::describeEnding(travelled) << "\n"
        << travelled.output.constData() << travelled.errors.constData();
}

} // namespace
