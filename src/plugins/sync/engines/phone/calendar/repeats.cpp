#include "sync/engines/phone/calendar/repeats.h"

#include <algorithm>
#include <numeric>

namespace phoneengine {

using namespace syncmodel;

namespace {

template<std::size_t N>
int selected(const std::array<std::uint8_t, N>& flags)
{
    return int(std::count_if(flags.begin(), flags.end(), [](std::uint8_t flag) { return flag; }));
}

QString format(const CvRepeat& rule)
{
    QString text;
    rule.Format(text, nullptr, false);
    return text;
}

/// The rule text of a frequency and interval, selecting the start's weekday, day or month.
QString ruleText(CvRepeat::Frequency frequency, int interval, const CDateTime& start,
                 std::int32_t count = 0)
{
    CvRepeat rule;
    rule.frequency = frequency;
    rule.interval = interval;
    rule.count = std::max(count, 0);
    if (frequency == CvRepeat::kWeekly)
        rule.weekdays[0][start.GetDayOfWeek()] = 1;
    else if (frequency == CvRepeat::kMonthlyByDay)
        rule.monthDays[start.GetDay() - 1] = 1;
    else if (frequency == CvRepeat::kYearlyByMonth)
        rule.months[start.GetMonth() - 1] = 1;
    return format(rule);
}

} // namespace

std::optional<QString> RuleOfCalendarCode(std::int32_t code, const CDateTime& start)
{
    switch (code) {
    case 1:
        return ruleText(CvRepeat::kDaily, 1, start);
    case 2:
        return ruleText(CvRepeat::kWeekly, 1, start);
    case 3:
        return ruleText(CvRepeat::kWeekly, 2, start);
    case 4:
        return ruleText(CvRepeat::kYearlyByMonth, 1, start);
    default:
        return std::nullopt;
    }
}

std::optional<QString> RuleOfItemValue(std::int32_t value, std::int32_t count,
                                       const CDateTime& start)
{
    switch (value) {
    case 24:
        return ruleText(CvRepeat::kDaily, 1, start, count);
    case 168:
        return ruleText(CvRepeat::kWeekly, 1, start, count);
    case 336:
        return ruleText(CvRepeat::kWeekly, 2, start, count);
    case 65534:
        return ruleText(CvRepeat::kMonthlyByDay, 1, start, count);
    case 65535:
        return ruleText(CvRepeat::kYearlyByMonth, 1, start, count);
    default:
        if (value < 24 || value > 65535)
            return std::nullopt;
        return QString();
    }
}

QString BirthdayRule(const CDateTime& start)
{
    return ruleText(CvRepeat::kYearlyByMonth, 1, start);
}

std::optional<std::int32_t> CalendarCodeOfRule(const CvRepeat& rule, bool singleSelection)
{
    const bool single = !singleSelection;
    if (rule.frequency == CvRepeat::kDaily && rule.interval == 1)
        return 1;
    if (rule.frequency == CvRepeat::kWeekly && (rule.interval == 1 || rule.interval == 2)
        && (single || selected(rule.weekdays[0]) <= 1))
        return rule.interval == 1 ? 2 : 3;
    if (rule.frequency == CvRepeat::kYearlyByMonth && rule.interval == 1
        && (single || selected(rule.months) <= 1))
        return 4;
    return std::nullopt;
}

std::optional<std::int32_t> ItemValueOfRule(const CvRepeat& rule)
{
    if (rule.frequency == CvRepeat::kMonthlyByDay && rule.interval == 1
        && selected(rule.monthDays) + selected(rule.monthDaysFromEnd) <= 1)
        return 65534;
    const std::optional<std::int32_t> code = CalendarCodeOfRule(rule, true);
    if (!code)
        return std::nullopt;
    constexpr std::int32_t kValues[] = {0, 24, 168, 336, 65535};
    return kValues[*code];
}

} // namespace phoneengine
