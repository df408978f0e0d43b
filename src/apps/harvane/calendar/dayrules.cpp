#include "harvane/calendar/dayrules.h"

#include "harvane/calendar/dayaction.h"

#include "syncmodel/vobject/phonerule.h"

#include <algorithm>

namespace harvane {
namespace {

const QTime kMidnight(0, 0);

bool isBirthday(const QellDayAction& entry)
{
    return entry.typeName() == QLatin1String("Birthday");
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

/// The entry's series as the codec reads a phone's rule. The recurrence end, which the reader moved
/// on by the entry's span, is again the last day on which an occurrence may begin.
syncmodel::PhoneRule phoneRule(const QellDayAction& entry, qint64 span)
{
    syncmodel::PhoneRule rule;
    rule.word = entry.recurrenceWord();
    rule.interval = syncmodel::PhoneRuleInterval(entry.recurrenceWord(), entry.recordInterval());
    rule.start = entry.startDate();
    if (entry.recurrenceEnd() >= entry.startDate())
        rule.end = entry.recurrenceEnd().addDays(-span);
    rule.exceptions = entry.exceptionDates();
    if (isBirthday(entry))
        rule.missingDay = syncmodel::CvRepeat::MissingDay::Skipped;
    return rule;
}

} // namespace

bool recursOn(const QellDayAction& entry, const QDate& date)
{
    const Rule rule = ruleOf(entry.recurrenceText());
    if (!isCandidate(entry, date, rule))
        return false;
    const qint64 span = std::max<qint64>(entry.startDate().daysTo(entry.endDate()), 0);
    return !syncmodel::PhoneRuleDays(phoneRule(entry, span), date.addDays(-span), date).isEmpty();
}

} // namespace harvane
