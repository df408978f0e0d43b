/*
 * Tests which entries fall on a given day. Most tests ask collectItemsForDate, which walks through
 * a plain list of entries, with cases for midnight, repetition, exceptions and overnight entries.
 * The last test uses that walk as the reference for the model's own index and compares the two for
 * each day of 2010. A start or an end at midnight matters throughout: an entry that ends at 00:00
 * no longer belongs to that day.
 */
#include "almery/fixtures.h"

#include "almery/model/calendarmodel.h"
#include "almery/model/recurrence.h"

#include <gtest/gtest.h>

namespace {

using namespace almerytest;
using almery::kRecurrenceDaily;

/// The occurrences of the entries on a day, as the views get them.
QList<QDateTime> occurrencesOn(const QList<CCalendarItem>& entries, QDate day)
{
    // The false asks for all entries of the day; with true the query stops at the first.
    QList<CCalendarItem> found;
    CCalendarModel::collectItemsForDate(QDateTime(day, QTime(0, 0)), entries, &found, false);
    QList<QDateTime> starts;
    // Only an occurrence of a series carries an occurrence date. A single entry leaves it invalid,
    // and its start is used instead.
    for (const CCalendarItem& item : found)
        starts.append(item.occurrenceDateTime().isValid() ? item.occurrenceDateTime()
                                                          : item.startDateTime());
    // The query promises no order, so the starts are sorted before a test compares them with a
    // list.
    std::ranges::sort(starts);
    return starts;
}

// The two entries differ by one minute at the end, and that minute decides whether 3 May belongs
// to them.
TEST(DateQuery, ASingleEntryOccursOnTheDaysItTouches)
{
    const CCalendarItem untilMidnight = entry(1, at(2010, 5, 1, 10), at(2010, 5, 3, 0));
    const CCalendarItem pastMidnight = entry(1, at(2010, 5, 1, 10), at(2010, 5, 3, 0, 1));
    EXPECT_EQ(occurrencesOn({untilMidnight}, QDate(2010, 5, 2)).size(), 1);
    EXPECT_TRUE(occurrencesOn({untilMidnight}, QDate(2010, 5, 3)).isEmpty());
    EXPECT_EQ(occurrencesOn({pastMidnight}, QDate(2010, 5, 3)).size(), 1);
    EXPECT_TRUE(occurrencesOn({pastMidnight}, QDate(2010, 4, 30)).isEmpty());
}

TEST(DateQuery, ARepeatingEntryOccursOnItsDays)
{
    // Falls on 1, 3, 5, 7 and 9 May. The end at midnight on 10 May still admits the 9th; the 11th
    // would be the next in step but lies behind the end.
    CCalendarItem everySecondDay = series(at(2010, 5, 1, 9), rule(kRecurrenceDaily), 2);
    everySecondDay.setRecurrenceEndDate(at(2010, 5, 10, 0));
    EXPECT_EQ(occurrencesOn({everySecondDay}, QDate(2010, 5, 3)),
              QList<QDateTime>{at(2010, 5, 3, 9)});
    EXPECT_TRUE(occurrencesOn({everySecondDay}, QDate(2010, 5, 2)).isEmpty());
    EXPECT_EQ(occurrencesOn({everySecondDay}, QDate(2010, 5, 9)).size(), 1);
    EXPECT_TRUE(occurrencesOn({everySecondDay}, QDate(2010, 5, 11)).isEmpty());

    // The exception is given for midnight while the occurrence starts at 09:00: the day alone
    // decides. The other occurrences stay in step.
    everySecondDay.addExceptionDate(at(2010, 5, 1, 0));
    EXPECT_TRUE(occurrencesOn({everySecondDay}, QDate(2010, 5, 1)).isEmpty());
    EXPECT_EQ(occurrencesOn({everySecondDay}, QDate(2010, 5, 5)).size(), 1);
}

TEST(DateQuery, AnOvernightSeriesIsListedTwiceOnEveryDayAfterItsFirst)
{
    // Ten years long, so that the walk starts from a computed occurrence.
    const CCalendarItem overnight = series(at(2000, 5, 1, 23), rule(kRecurrenceDaily), 1, 7200);
    EXPECT_EQ(occurrencesOn({overnight}, QDate(2000, 5, 1)), QList<QDateTime>{at(2000, 5, 1, 23)});
    // Each of these days has the last hour of the evening before and its own start at 23:00. 28
    // March 2010 is nearly ten years in, and the day on which European zones go to summer time, so
    // counting in fixed steps of 24 hours would be an hour off there.
    for (const QDate day : {QDate(2000, 5, 2), QDate(2000, 5, 3), QDate(2010, 3, 28)}) {
        EXPECT_EQ(occurrencesOn({overnight}, day),
                  (QList<QDateTime>{QDateTime(day.addDays(-1), QTime(23, 0)),
                                    QDateTime(day, QTime(23, 0))}))
            << day.toString().toStdString();
    }
}

TEST(DateQuery, DatesBefore1970Work)
{
    // Times before 1970 are negative when counted from the epoch, and division then rounds the
    // other way in C++. 15 January is exactly two steps of seven days after the start.
    const CCalendarItem old = series(at(1960, 1, 1, 8), rule(kRecurrenceDaily), 7);
    EXPECT_EQ(occurrencesOn({old}, QDate(1960, 1, 15)), QList<QDateTime>{at(1960, 1, 15, 8)});
    EXPECT_TRUE(occurrencesOn({old}, QDate(1960, 1, 16)).isEmpty());
}

// An entry that spans several days comes first, then the all-day one, then the rest by start time.
// The list is passed in another order, so the result must come from itemLessThan.
TEST(DateQuery, TheEntriesOfADayComeInDisplayOrder)
{
    CCalendarItem call =
        entry(CCalendarItem::Meeting, at(2010, 5, 2, 9), at(2010, 5, 2, 10), u"call"_qs);
    CCalendarItem meeting =
        entry(CCalendarItem::Meeting, at(2010, 5, 2, 8), at(2010, 5, 2, 9), u"meeting"_qs);
    CCalendarItem birthday =
        entry(CCalendarItem::Birthday, at(2010, 5, 2, 0), at(2010, 5, 3, 0), u"birthday"_qs);
    CCalendarItem twoDays =
        entry(CCalendarItem::Meeting, at(2010, 5, 1, 12), at(2010, 5, 3, 13), u"two days"_qs);
    QList<CCalendarItem> found;
    CCalendarModel::collectItemsForDate(at(2010, 5, 2, 0), {call, meeting, birthday, twoDays},
                                        &found, false);
    std::stable_sort(found.begin(), found.end(), CCalendarModel::itemLessThan);
    QStringList subjects;
    for (const CCalendarItem& item : found)
        subjects.append(item.subject());
    EXPECT_EQ(subjects, (QStringList{u"two days"_qs, u"birthday"_qs, u"meeting"_qs, u"call"_qs}));

    QList<CCalendarItem> first;
    // Both entries lie on this day, but one is enough for a caller that only wants to know whether
    // there is anything.
    CCalendarModel::collectItemsForDate(at(2010, 5, 2, 0), {call, meeting}, &first, true);
    EXPECT_EQ(first.size(), 1);
}

// A graphic record is what the views get in place of the entry. From midnight to midnight counts
// as all day, and the key is the uid in lower-case hex.
TEST(DateQuery, TheGraphicRecordCarriesTheEntry)
{
    CCalendarItem memo = entry(CCalendarItem::Memo, at(2010, 5, 2, 0), at(2010, 5, 3, 0));
    memo.setAlarm(CCalendarItem::AlarmSilent, at(2010, 5, 1, 20));
    const uchar uid[] = {0x01, 0xAB};
    memo.setUid(2, uid);
    const CDefaultCalendarItem record = CCalendarModel::toGraphicItem(memo);
    EXPECT_EQ(record.category(), CDefaultCalendarItem::MemoCategory);
    EXPECT_TRUE(record.isAllDay());
    EXPECT_TRUE(record.hasAlarm());
    EXPECT_FALSE(record.isRecurring());
    EXPECT_EQ(record.key(), u"01ab");
    // The text ends with a blank, also when nothing follows the subject.
    EXPECT_EQ(record.shortText(), u"00:00 Memo Subject "_qs);
    // Stays invalid because the record was made from the entry itself and not for one day of a
    // series.
    EXPECT_FALSE(record.displayDateTime().isValid());
}

} // namespace

namespace {

// Both ways must agree on number, order and occurrence for all 365 days. A change to the rules for
// a day has to be made for both, or this test fails.
TEST(DateQuery, TheModelsIndexFindsWhatTheListQueryFinds)
{
    // Berlin puts two clock changes into the year, on 28 March and 31 October.
    const support::PcZone berlin("Europe/Berlin");
    // Covers the awkward shapes: a meeting through the night of the clock change, one that lasts
    // longer than the whole year, series that cross midnight or end exactly on it, a yearly one
    // from 29 February, and a monthly one of three days.
    QList<CCalendarItem> entries{
        entry(CCalendarItem::Meeting, at(2010, 3, 27, 23), at(2010, 3, 28, 3)),
        entry(CCalendarItem::Memo, at(2010, 3, 1, 0), at(2010, 4, 1, 0)),
        entry(CCalendarItem::Meeting, at(2009, 1, 1, 10), at(2011, 1, 1, 10)),
        series(at(2009, 10, 24, 23, 30), rule(almery::kRecurrenceDaily), 1, 3600),
        series(at(2009, 10, 24, 22), rule(almery::kRecurrenceWeekly, 1, 1 << 5 | 1 << 6), 1, 7200),
        series(at(2008, 2, 29, 20), rule(almery::kRecurrenceYearly), 1, 5 * 3600),
        series(at(2009, 1, 30, 9), rule(almery::kRecurrenceMonthly, 1, 1 << 4, 5), 1, 86400 * 3),
        series(at(2010, 1, 3, 23), rule(almery::kRecurrenceDaily), 2, 2 * 3600),
        series(at(2009, 12, 28, 8), rule(almery::kRecurrenceWeekly, 2, 1 | 1 << 2), 1, 3600),
    };
    entries[3].addExceptionDate(at(2010, 3, 27, 0));
    entries[7].addExceptionDate(at(2010, 1, 29, 0));
    // This series runs every second day from 3 January, so its last start is 3 November at 23:00,
    // and it still reaches into the 4th.
    entries[7].setRecurrenceEndDate(at(2010, 11, 4, 23));
    CCalendarModel model;
    model.takeReadEntries(entries);
    for (QDate day(2010, 1, 1); day < QDate(2011, 1, 1); day = day.addDays(1)) {
        const QDateTime midnight(day, QTime(0, 0));
        QList<CCalendarItem> indexed;
        model.getCalendarItemsForDate(midnight, &indexed);
        QList<CCalendarItem> listed;
        CCalendarModel::collectItemsForDate(midnight, entries, &listed, false);
        // The index answers in display order and the list query does not, so the list is sorted by
        // the same comparison first.
        std::stable_sort(listed.begin(), listed.end(), CCalendarModel::itemLessThan);
        // Must end the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(indexed.size(), listed.size()) << day.toString().toStdString();
        for (qsizetype i = 0; i < indexed.size(); ++i)
            EXPECT_EQ(indexed[i].occurrenceDateTime(), listed[i].occurrenceDateTime())
                << day.toString().toStdString();
        EXPECT_EQ(model.hasItemsForDate(midnight), !listed.isEmpty());

        QList<CDefaultCalendarItem> first;
        // The return value counts all entries of the day, while the list gets two at most. With
        // five entries it returns 5 and fills in 2, which lets a view tell how many it leaves out.
        EXPECT_EQ(model.getFirstItemsForDate(midnight, &first, 2), listed.size());
        ASSERT_EQ(first.size(), std::min<qsizetype>(2, listed.size()));
        for (qsizetype i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i].occurrenceDateTime(), listed[i].occurrenceDateTime());
    }
}

} // namespace
