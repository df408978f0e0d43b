#include "harvane/calendar/dayrules.h"

#include "harvane/calendar/dayaction.h"

#include <algorithm>

namespace harvane {
namespace {

const QTime kMidnight(0, 0);

bool isBirthday(const QellDayAction& entry)
{
    return entry.typeName() == QLatin1String("Birthday");
}

/// The smallest number of steps from `start` that reaches or passes `date`; each step is counted
/// from `start` itself, so a month end is not lost on the way (31 January, 31 March).
template<typename Step>
int stepsToReach(const QDate& start, const QDate& date, int estimate, Step addSteps)
{
    int steps = std::max(estimate, 0);
    while (steps > 0 && addSteps(start, steps - 1) >= date)
        --steps;
    while (addSteps(start, steps) < date)
        ++steps;
    return steps;
}

/// For each day t of the entry's first span, S ... E (only S when they are equal).
template<typename Test>
bool anySpanDay(const QellDayAction& entry, Test test)
{
    const QDate start = entry.startDate();
    const QDate end = std::max(entry.endDate(), start);
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        if (test(day))
            return true;
    }
    return false;
}

bool yearlyHit(const QellDayAction& entry, const QDate& date)
{
    if (isBirthday(entry))
        return date.day() == entry.startDate().day() && date.month() == entry.startDate().month();
    return anySpanDay(entry, [&](const QDate& t) {
        if (date.daysInMonth() < t.day())
            return date.day() + 1 == t.day() && date.month() == t.month();
        return date.day() == t.day() && date.month() == t.month();
    });
}

bool monthlyHit(const QellDayAction& entry, const QDate& date)
{
    return anySpanDay(entry, [&](const QDate& t) {
        if (date.daysInMonth() < t.day())
            return date.day() - date.daysInMonth() + t.daysInMonth() == t.day();
        return date.day() == t.day();
    });
}

bool weeklyHit(const QellDayAction& entry, const QDate& date)
{
    return anySpanDay(entry, [&](const QDate& t) { return date.dayOfWeek() == t.dayOfWeek(); });
}

enum class Rule { None, Daily, Weekly, Monthly, Yearly };

struct RuleName
{
    QLatin1StringView name;
    Rule rule;
};

constexpr RuleName kRuleNames[] = {{QLatin1StringView("daily"), Rule::Daily},
                                   {QLatin1StringView("weekly"), Rule::Weekly},
                                   {QLatin1StringView("monthly"), Rule::Monthly},
                                   {QLatin1StringView("yearly"), Rule::Yearly}};

/// The entry's recurrence word, read without regard to case or surrounding blanks. It is asked
/// for every entry on every day laid out, so it makes no copy of the word.
Rule ruleOf(const QString& text)
{
    const QStringView word = QStringView(text).trimmed();
    for (const RuleName& known : kRuleNames) {
        if (word.compare(known.name, Qt::CaseInsensitive) == 0)
            return known.rule;
    }
    return Rule::None;
}

bool isCandidate(const QellDayAction& entry, const QDate& date, Rule rule)
{
    if (rule == Rule::None)
        return false;
    if (entry.endTime() == kMidnight && isBirthday(entry))
        return false;
    if (entry.hasExceptionDate(date) || entry.startDate() == date)
        return false;
    const QDate start = entry.startDate();
    const QDate end = entry.recurrenceEnd();
    return start < date && (end >= date || end < start);
}

} // namespace

int monthsBetween(const QDate& start, const QDate& date)
{
    const int estimate = (date.year() - start.year()) * 12 + date.month() - start.month();
    return stepsToReach(start, date, estimate,
                        [](const QDate& from, int count) { return from.addMonths(count); });
}

int yearsBetween(const QDate& start, const QDate& date)
{
    return stepsToReach(start, date, date.year() - start.year(),
                        [](const QDate& from, int count) { return from.addYears(count); });
}

bool recursOn(const QellDayAction& entry, const QDate& date)
{
    const Rule rule = ruleOf(entry.recurrenceText());
    if (!isCandidate(entry, date, rule))
        return false;
    bool isNumber = false;
    int interval = entry.intervalText().toInt(&isNumber);
    if (!isNumber || interval <= 0)
        return false;

    const QDate start = entry.startDate();
    const qint64 days = start.daysTo(date);
    const bool yearly = rule == Rule::Yearly;
    const bool monthly = rule == Rule::Monthly;
    const int years = yearly ? yearsBetween(start, date) : 0;
    const int months = monthly ? monthsBetween(start, date) : 0;
    const bool yearlyOk = yearly && years > 0 && yearlyHit(entry, date);
    const bool monthlyOk = monthly && months > 0 && monthlyHit(entry, date);
    const bool weeklyOk = rule == Rule::Weekly && days > 0 && weeklyHit(entry, date);
    const bool dailyOk = rule == Rule::Daily && days > 0;
    if (interval == 1)
        return yearlyOk || monthlyOk || weeklyOk || dailyOk;
    return (yearlyOk && years % interval == 0) || (monthlyOk && months % interval == 0)
           || (weeklyOk && (days / 7) % interval == 0) || (dailyOk && days % interval == 0);
}

} // namespace harvane
