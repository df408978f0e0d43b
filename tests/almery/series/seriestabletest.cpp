// Every kind of rule that a phone keeps and that an iCalendar file brings, expanded by the vObject
// codec, by the calendar view's model and by the launcher's calendar pane: one set of dates.

#include "almery/model/calendaritem.h"
#include "almery/model/dayquery.h"
#include "harvane/calendar/dayaction.h"
#include "harvane/calendar/dayrules.h"
#include "syncmodel/vobject/phonerule.h"
#include "syncmodel/vobject/repeat.h"

#include "phone/api/calendar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QDate kFirst(2026, 12, 1);
const QDate kLast(2030, 12, 31);

struct Series
{
    const char* name;
    /// The iCalendar rule and the codec's form of it, which the sync writes to the phone; none
    /// where only the phone's own rule can say it.
    const char16_t* icalendar;
    const char16_t* codec;
    QDate start;
    std::uint32_t type;
    int interval;
    /// Weekdays, bit 0 Monday, and the week of the month (5 for the last).
    std::uint32_t weekdays = 0;
    std::uint32_t week = 0;
    QDate end = {};
    QList<QDate> exceptions = {};
    /// The first dates, where the row pins them.
    QList<QDate> first = {};
};

const char* kindName(std::uint32_t type)
{
    constexpr const char* kNames[] = {"None", "Daily", "Weekly", "Monthly", "Yearly"};
    return kNames[type];
}

std::uint32_t wordOf(const Series& series)
{
    const phone::CA_RECURRENCE_RECORD record{.type = series.type,
                                             .interval = std::uint32_t(series.interval),
                                             .weekdays = series.weekdays,
                                             .weekOfMonth = series.week};
    return record.toWord();
}

QString dayText(QDate day)
{
    return day.toString(u"yyyyMMdd'T090000'");
}

/// The codec's expansion of the rule's text, as the sync reads it.
QList<QDate> codecDays(const Series& series)
{
    syncmodel::CvRepeat repeat;
    repeat.Parse(QString::fromUtf16(series.codec));
    for (const QDate& day : series.exceptions)
        repeat.SetExceptionDates(dayText(day));
    QList<QDate> days;
    for (const QString& text :
         repeat.Occurrences(dayText(series.start), dayText(kFirst), dayText(kLast.addDays(1))))
        days << QDate::fromString(text.left(8), u"yyyyMMdd");
    return days;
}

/// The codec's expansion of the phone's rule.
QList<QDate> phoneDays(const Series& series)
{
    syncmodel::PhoneRule rule;
    rule.word = wordOf(series);
    rule.interval = series.interval;
    rule.start = series.start;
    rule.end = series.end;
    rule.exceptions = series.exceptions;
    return syncmodel::PhoneRuleDays(rule, kFirst, kLast);
}

/// The days on which the calendar view's month, week and day views show an occurrence begin.
QList<QDate> viewDays(const Series& series)
{
    CCalendarItem entry;
    entry.setType(CCalendarItem::Meeting);
    entry.setStartDateTime(QDateTime(series.start, QTime(9, 0)));
    entry.setEndDateTime(QDateTime(series.start, QTime(10, 0)));
    entry.setRecurrence(wordOf(series));
    entry.setInterval(series.interval);
    if (series.end.isValid())
        entry.setRecurrenceEndDate(QDateTime(series.end, QTime(0, 0)));
    for (const QDate& day : series.exceptions)
        entry.addExceptionDate(QDateTime(day, QTime(9, 0)));
    QList<QDate> days;
    almery::dates::forEachOccurrenceDay(entry, 3600, kFirst, kLast, [&](QDate day, QDate begun) {
        if (day == begun)
            days << day;
    });
    return days;
}

/// The days on which the launcher's calendar pane marks the entry.
QList<QDate> paneDays(const Series& series)
{
    harvane::QellDayAction entry;
    entry.setTypeName(QStringLiteral("Meeting"));
    entry.setStartDate(series.start);
    entry.setEndDate(series.start);
    entry.setStartTime(QTime(9, 0));
    entry.setEndTime(QTime(10, 0));
    entry.setRecurrenceText(QString::fromLatin1(kindName(series.type)));
    entry.setIntervalText(QString::number(series.interval));
    entry.setRule(wordOf(series), series.interval);
    entry.setRecurring(true);
    entry.setRecurrenceEnd(series.end);
    for (const QDate& day : series.exceptions)
        entry.addExceptionDate(day);
    QList<QDate> days;
    for (QDate day = kFirst; day <= kLast; day = day.addDays(1)) {
        if (day == series.start || harvane::recursOn(entry, day))
            days << day;
    }
    return days;
}

const Series kSeries[] = {
    {"every third day", u"FREQ=DAILY;INTERVAL=3", u"D3 #0", QDate(2027, 1, 4), phone::kRepeatDaily,
     3},
    {"until a day", u"FREQ=DAILY;UNTIL=20270110", u"D1 20270110T000000", QDate(2027, 1, 4),
     phone::kRepeatDaily, 1, 0, 0, QDate(2027, 1, 10)},
    {"daily but two days",
     u"FREQ=DAILY + EXDATE",
     u"D1 #0",
     QDate(2027, 1, 4),
     phone::kRepeatDaily,
     1,
     0,
     0,
     {},
     {QDate(2027, 1, 6), QDate(2027, 2, 1)}},
    {"weekly on the start's day", u"FREQ=WEEKLY", u"W1 #0", QDate(2027, 1, 7), phone::kRepeatWeekly,
     1},
    {"Tuesday and Thursday every two weeks", u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH", u"W2 TU TH #0",
     QDate(2027, 1, 5), phone::kRepeatWeekly, 2, 1u << 1 | 1u << 3},
    {"monthly on the 15th", u"FREQ=MONTHLY;BYMONTHDAY=15", u"MD1 15+ #0", QDate(2027, 1, 15),
     phone::kRepeatMonthly, 1},
    {"every three months on the 10th", u"FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=10", u"MD3 10+ #0",
     QDate(2026, 12, 10), phone::kRepeatMonthly, 3},
    {"the third Wednesday",
     u"FREQ=MONTHLY;BYDAY=3WE",
     u"MP1 3+ WE #0",
     QDate(2026, 12, 16),
     phone::kRepeatMonthly,
     1,
     1u << 2,
     3,
     {},
     {},
     {QDate(2026, 12, 16), QDate(2027, 1, 20), QDate(2027, 2, 17), QDate(2027, 3, 17),
      QDate(2027, 4, 21), QDate(2027, 5, 19)}},
    {"the first Monday and the first Tuesday",
     u"FREQ=MONTHLY;BYDAY=1MO,1TU",
     u"MP1 1+ MO TU #0",
     QDate(2027, 1, 4),
     phone::kRepeatMonthly,
     1,
     1u << 0 | 1u << 1,
     1,
     {},
     {},
     {QDate(2027, 1, 4), QDate(2027, 1, 5), QDate(2027, 2, 1), QDate(2027, 2, 2), QDate(2027, 3, 1),
      QDate(2027, 3, 2)}},
    {"the last Friday", u"FREQ=MONTHLY;BYDAY=-1FR", u"MP1 1- FR #0", QDate(2027, 1, 29),
     phone::kRepeatMonthly, 1, 1u << 4, phone::kLastWeekOfMonth},
    {"the second Tuesday every two months", u"FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU", u"MP2 2+ TU #0",
     QDate(2027, 1, 12), phone::kRepeatMonthly, 2, 1u << 1, 2},
    {"yearly on 14 March", u"FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=14", u"YM1 3 #0", QDate(2027, 3, 14),
     phone::kRepeatYearly, 1},
    {"the first Sunday of March", u"FREQ=YEARLY;BYMONTH=3;BYDAY=1SU", u"MP12 1+ SU #0",
     QDate(2027, 3, 7), phone::kRepeatYearly, 1, 1u << 6, 1},
    // A phone takes the month's last day for a day that its month lacks, where the codec's own
    // rules leave the day out: these rows have no iCalendar form.
    {"monthly on the 31st",
     nullptr,
     nullptr,
     QDate(2027, 1, 31),
     phone::kRepeatMonthly,
     1,
     0,
     0,
     {},
     {},
     {QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30),
      QDate(2027, 5, 31)}},
    {"yearly on 29 February",
     nullptr,
     nullptr,
     QDate(2028, 2, 29),
     phone::kRepeatYearly,
     1,
     0,
     0,
     {},
     {},
     {QDate(2028, 2, 29), QDate(2029, 2, 28), QDate(2030, 2, 28)}},
};

TEST(SeriesTable, TheCodecTheViewsAndThePaneGiveOneSetOfDates)
{
    for (const Series& series : kSeries) {
        const QList<QDate> codec = series.codec ? codecDays(series) : phoneDays(series);
        ASSERT_FALSE(codec.isEmpty()) << series.name;
        EXPECT_EQ(phoneDays(series), codec) << series.name;
        EXPECT_EQ(viewDays(series), codec) << series.name;
        EXPECT_EQ(paneDays(series), codec) << series.name;
        if (!series.first.isEmpty()) {
            EXPECT_EQ(codec.mid(0, series.first.size()), series.first) << series.name;
        }
    }
}

} // namespace
