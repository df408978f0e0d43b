// The calendar's arithmetic checked against independent implementations in Python.

#include "almery/fixtures.h"

#include "almery/model/layout/graphicmodel.h"
#include "almery/model/recurrence.h"
#include "support/process.h"

#include <gtest/gtest.h>

namespace {

using namespace almerytest;
using namespace almery;

/// Each argument is "COUNT|EXPRESSION"; the answer has one line of ISO dates for each.
const QString kRuleScript = uR"(
import sys, itertools
from datetime import datetime
from dateutil.rrule import *
for argument in sys.argv[1:]:
    count, expression = argument.split("|", 1)
    rule = eval(expression)
    print(",".join(day.strftime("%Y-%m-%d") for day in itertools.islice(rule, int(count))))
)"_qs;

// Gives the first count days of an entry's series, or fewer if the series ends sooner. Days are
// enough for the comparison, as the Python script prints no times.
QList<QDate> ourOccurrences(const CCalendarItem& entry, int count)
{
    QList<QDate> dates;
    QDateTime t = entry.startDateTime();
    // nextOccurrence steps on from t, so the starting day has to be added by hand, unless it is
    // itself an exception.
    if (!isExceptionDate(entry.exceptionDates(), t.date()))
        dates.append(t.date());
    // nextOccurrence moves t forward in place and returns false at the end of the series. The size
    // is tested first so that no step is taken beyond the count.
    while (dates.size() < count && nextOccurrence(entry, t))
        dates.append(t.date());
    return dates;
}

// Writes the days exactly as the script prints a line, so that a whole series can be compared as
// one string.
QString isoDates(const QList<QDate>& dates)
{
    QStringList texts;
    for (const QDate& date : dates)
        texts.append(date.toString(Qt::ISODate));
    return texts.join(u',');
}

TEST(IndependentCheck, RecurrenceRulesAgreeWithDateutil)
{
    // Every second day from 3 May gives 3, 5, 7, 9 and 11, so both exceptions hit an occurrence.
    // The one at 18:00 has to remove its day in spite of the different time.
    CCalendarItem withExceptions = series(at(2010, 5, 3), rule(kRecurrenceDaily), 2);
    withExceptions.addExceptionDate(at(2010, 5, 5, 18));
    withExceptions.addExceptionDate(at(2010, 5, 11));
    CCalendarItem noInterval = series(at(2010, 5, 3), rule(kRecurrenceDaily, 0), 0);

    struct Case
    {
        const char* name;
        CCalendarItem entry;
        const char* python;
    };
    // Bit 0 of the day mask is Monday, so 1 << 4 is Friday and 2 | 16 | 64 is Tuesday, Friday and
    // Sunday. Week 5 means the last one in the month. A day missing from a month becomes its last
    // day: 31 January is followed by 28 February, which dateutil expresses as bymonthday=-1.
    const Case cases[] = {
        {"31 January monthly", series(at(2009, 1, 31), rule(kRecurrenceMonthly)),
         "rrule(MONTHLY, dtstart=datetime(2009,1,31), bymonthday=-1)"},
        {"29 February yearly", series(at(2008, 2, 29), rule(kRecurrenceYearly)),
         "rrule(YEARLY, dtstart=datetime(2008,2,29), bymonth=2, bymonthday=-1)"},
        {"last Friday", series(at(2009, 1, 30), rule(kRecurrenceMonthly, 1, 1 << 4, 5)),
         "rrule(MONTHLY, dtstart=datetime(2009,1,30), byweekday=FR(-1))"},
        {"second Tuesday every three months",
         series(at(2009, 1, 13), rule(kRecurrenceMonthly, 3, 1 << 1, 2)),
         "rrule(MONTHLY, interval=3, dtstart=datetime(2009,1,13), byweekday=TU(+2))"},
        {"first Sunday of March yearly",
         series(at(2009, 3, 1), rule(kRecurrenceYearly, 1, 1 << 6, 1)),
         "rrule(YEARLY, dtstart=datetime(2009,3,1), bymonth=3, byweekday=SU(+1))"},
        {"Monday and Wednesday every two weeks",
         series(at(2010, 5, 3), rule(kRecurrenceWeekly, 2, 1 | 4)),
         "rrule(WEEKLY, interval=2, wkst=MO, dtstart=datetime(2010,5,3), byweekday=(MO,WE))"},
        {"Tuesday, Friday and Sunday every three weeks from a Friday",
         series(at(2010, 5, 7), rule(kRecurrenceWeekly, 3, 2 | 16 | 64)),
         "rrule(WEEKLY, interval=3, wkst=MO, dtstart=datetime(2010,5,7), byweekday=(TU,FR,SU))"},
        {"every second day with exceptions", withExceptions,
         "(lambda s: (s.rrule(rrule(DAILY, interval=2, dtstart=datetime(2010,5,3))),"
         " s.exdate(datetime(2010,5,5)), s.exdate(datetime(2010,5,11)), s)[-1])(rruleset())"},
        {"interval 0 repeats daily", noInterval, "rrule(DAILY, dtstart=datetime(2010,5,3))"},
    };
    constexpr int kCount = 30;
    QStringList arguments;
    for (const Case& c : cases)
        arguments.append(QString::number(kCount) + u'|' + QLatin1StringView(c.python));
    // The expressions go to one Python process as separate arguments, and the answers come back in
    // the same order, one line for each.
    const auto result = support::runPython(kRuleScript, arguments);
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // Without trimmed() the final line break would add an empty element and upset the count below.
    const QStringList expected = QString::fromUtf8(result.output).trimmed().split(u'\n');
    ASSERT_EQ(expected.size(), qsizetype(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(isoDates(ourOccurrences(cases[i].entry, kCount)), expected[qsizetype(i)])
            << cases[i].name;
}

TEST(IndependentCheck, WeekNumbersOfTheFourDayRuleAreIsoWeeks)
{
    // ISO weeks start on Monday, and week 1 is the first with at least four days in the new year.
    // Both settings are needed for the numbers to agree.
    CGraphicModel::setFirstDayOfTheWeek(Qt::Monday);
    CGraphicModel::setFirstWeekOfTheYear(2);
    // The range holds the full years 1999 to 2030, more than the 28 years after which weekdays and
    // leap years repeat in this period.
    const QDate first(1998, 12, 1);
    const QDate last(2031, 1, 31);
    const auto result =
        support::runPython(uR"(
import sys, itertools
from datetime import date, timedelta
day, last = date.fromisoformat(sys.argv[1]), date.fromisoformat(sys.argv[2])
while day <= last:
    print(day.isocalendar()[1])
    day += timedelta(days=1)
)"_qs,
                           {first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QList<QByteArray> weeks = result.output.trimmed().split('\n');
    // Both ends are printed, hence one more than the distance in days.
    ASSERT_EQ(weeks.size(), first.daysTo(last) + 1);
    for (qsizetype i = 0; i < weeks.size(); ++i) {
        const QDate day = first.addDays(i);
        // Stops at the first wrong day, since one shifted week would otherwise fail for thousands
        // of days.
        ASSERT_EQ(CGraphicModel::weekNumber(day), weeks[i].toInt()) << day.toString().toStdString();
    }
    // The setting is shared by the whole process, so it goes back to 0 for the tests that follow.
    CGraphicModel::setFirstWeekOfTheYear(0);
}

} // namespace
