/*
 * Checks on which days a repeating entry recurs. A Rule describes the entry, entryOf turns it into
 * a calendar entry that carries the repeat both as text and as the phone's packed word, and daysOf
 * asks recursOn about one day after another. The expected dates cover intervals, short months,
 * leap days, exceptions and the end of the recurrence.
 */
#include "harvane/calendar/dayrules.h"
#include "harvane/calendar/dayaction.h"

#include "phone/api/calendar.h"

#include <gtest/gtest.h>

#include <memory>

using namespace harvane;

namespace {

struct Rule
{
    const char* kind;
    int interval;
    QDate start;
    // Left null, the end date becomes the start date in entryOf, giving an entry of a single day.
    QDate end = {};
    QDate recurrenceEnd = QDate(2100, 1, 1);
    const char* type = "Meeting";
    /// Weekdays (bit 0 Monday) and week of the month of a by-weekday rule.
    std::uint32_t weekdays = 0;
    std::uint32_t week = 0;
};

/// The phone's recurrence type of the pane's rule name.
std::uint32_t typeOf(const char* kind)
{
    const QLatin1StringView name(kind);
    if (name == QLatin1StringView("Daily"))
        return phone::kRepeatDaily;
    if (name == QLatin1StringView("Weekly"))
        return phone::kRepeatWeekly;
    if (name == QLatin1StringView("Monthly"))
        return phone::kRepeatMonthly;
    return name == QLatin1StringView("Yearly") ? phone::kRepeatYearly : phone::kRepeatNone;
}

std::unique_ptr<QellDayAction> entryOf(const Rule& rule)
{
    auto entry = std::make_unique<QellDayAction>();
    entry->setTypeName(QString::fromLatin1(rule.type));
    entry->setStartDate(rule.start);
    entry->setEndDate(rule.end.isValid() ? rule.end : rule.start);
    entry->setStartTime(QTime(9, 0));
    entry->setEndTime(QTime(10, 0));
    entry->setRecurrenceText(QString::fromLatin1(rule.kind));
    entry->setIntervalText(QString::number(rule.interval));
    // Set for every rule, even "None", so the last test shows that this flag alone does not make
    // an entry recur.
    entry->setRecurring(true);
    // Comes after the start date, because an end before the start is treated as open.
    entry->setRecurrenceEnd(rule.recurrenceEnd);
    const phone::CA_RECURRENCE_RECORD record{.type = typeOf(rule.kind),
                                             .interval = std::uint32_t(rule.interval),
                                             .weekdays = rule.weekdays,
                                             .weekOfMonth = rule.week};
    entry->setRule(record.toWord(), rule.interval);
    return entry;
}

/// The days of `from` ... `to` on which the entry recurs.
QList<QDate> daysOf(const std::unique_ptr<QellDayAction>& entry, const QDate& from, const QDate& to)
{
    QList<QDate> days;
    // Both ends of the range are tested.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        if (recursOn(*entry, day))
            days.append(day);
    }
    return days;
}

} // namespace

TEST(DayRules, DailyAndWeeklyIntervals)
{
    // Monday 4 January 2027.
    const auto everyOther = entryOf({"Daily", 2, QDate(2027, 1, 4)});
    // The start day is not itself a recurrence: the range begins on the 4th, yet the first hit is
    // the 6th.
    EXPECT_EQ(daysOf(everyOther, QDate(2027, 1, 4), QDate(2027, 1, 10)),
              (QList<QDate>{QDate(2027, 1, 6), QDate(2027, 1, 8), QDate(2027, 1, 10)}));

    const auto twoWeekly = entryOf({"Weekly", 2, QDate(2027, 1, 4)});
    // 4 January plus 14 days is the 18th, plus 14 more is 1 February; the next, 15 February, lies
    // outside the range.
    EXPECT_EQ(daysOf(twoWeekly, QDate(2027, 1, 5), QDate(2027, 2, 5)),
              (QList<QDate>{QDate(2027, 1, 18), QDate(2027, 2, 1)}));
}

TEST(DayRules, MonthlyEntriesTakeTheMonthsLastDayWhereTheirDayIsMissing)
{
    const auto on31st = entryOf({"Monthly", 1, QDate(2027, 1, 31)});
    EXPECT_TRUE(recursOn(*on31st, QDate(2027, 4, 30)));
    EXPECT_TRUE(recursOn(*on31st, QDate(2027, 2, 28)));
    // The day is taken from the start date each time, not from the month before: after 28 February
    // the entry returns to the 31st.
    EXPECT_TRUE(recursOn(*on31st, QDate(2027, 3, 31)));
    EXPECT_FALSE(recursOn(*on31st, QDate(2027, 4, 29)));

    const auto on30th = entryOf({"Monthly", 1, QDate(2027, 1, 30)});
    EXPECT_TRUE(recursOn(*on30th, QDate(2027, 2, 28)));
    EXPECT_FALSE(recursOn(*on30th, QDate(2027, 2, 27)));

    const auto twoMonthly = entryOf({"Monthly", 2, QDate(2027, 1, 31)});
    EXPECT_EQ(daysOf(twoMonthly, QDate(2027, 2, 1), QDate(2027, 7, 31)),
              (QList<QDate>{QDate(2027, 3, 31), QDate(2027, 5, 31), QDate(2027, 7, 31)}));
}

TEST(DayRules, AMonthlyEntryOnTheThirdWednesdayKeepsItsWeekday)
{
    // The demo phone's book club, from Wednesday 16 December 2026.
    const auto bookClub =
        entryOf({"Monthly", 1, QDate(2026, 12, 16), {}, QDate(2100, 1, 1), "Meeting", 1u << 2, 3});
    // Bit 2 is Wednesday and the week is 3, so the date moves between the 15th and the 21st.
    // January 2027 has its first Wednesday on the 6th and its third on the 20th; repeating the
    // 16th of December would miss it.
    EXPECT_EQ(daysOf(bookClub, QDate(2027, 1, 1), QDate(2027, 5, 31)),
              (QList<QDate>{QDate(2027, 1, 20), QDate(2027, 2, 17), QDate(2027, 3, 17),
                            QDate(2027, 4, 21), QDate(2027, 5, 19)}));
}

TEST(DayRules, YearlyEntriesAndBirthdaysOnThe29thOfFebruary)
{
    const auto yearly = entryOf({"Yearly", 1, QDate(2024, 2, 29)});
    EXPECT_TRUE(recursOn(*yearly, QDate(2025, 2, 28)));
    EXPECT_TRUE(recursOn(*yearly, QDate(2028, 2, 29)));
    // The 28th stands in only for a missing 29th; a leap year must not give both days.
    EXPECT_FALSE(recursOn(*yearly, QDate(2028, 2, 28)));

    // The empty braces override the default recurrence end with a null date, which leaves the
    // recurrence open. Unlike the yearly meeting, a birthday skips years without a 29th.
    const auto birthday = entryOf({"Yearly", 1, QDate(2024, 2, 29), {}, {}, "Birthday"});
    EXPECT_FALSE(recursOn(*birthday, QDate(2025, 2, 28)));
    EXPECT_TRUE(recursOn(*birthday, QDate(2028, 2, 29)));
}

TEST(DayRules, ExceptionsRecurrenceEndAndMidnightBirthdays)
{
    auto daily = entryOf({"Daily", 1, QDate(2027, 1, 4), {}, QDate(2027, 1, 8)});
    daily->addExceptionDate(QDate(2027, 1, 6));
    // The start on the 4th is not counted and the 6th is an exception, while the recurrence end on
    // the 8th still belongs to the series.
    EXPECT_EQ(daysOf(daily, QDate(2027, 1, 1), QDate(2027, 1, 31)),
              (QList<QDate>{QDate(2027, 1, 5), QDate(2027, 1, 7), QDate(2027, 1, 8)}));

    auto endless = entryOf({"Daily", 1, QDate(2027, 1, 4)});
    // This end lies before the start, so it does not stop the entry, which still recurs three
    // years later.
    endless->setRecurrenceEnd(QDate(2026, 1, 1));
    EXPECT_TRUE(recursOn(*endless, QDate(2030, 1, 1)));

    for (const char* nothing : {"None", "Unknown", ""}) {
        const auto plain = entryOf({nothing, 1, QDate(2027, 1, 4)});
        EXPECT_FALSE(recursOn(*plain, QDate(2027, 1, 5))) << nothing;
    }
}
