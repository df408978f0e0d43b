#include "virtualphone/pellucar/versit/repeatrule.h"

#include "phone/api/conversions.h"
#include "virtualphone/pellucar/versit/times.h"

#include <QMap>

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

namespace virtualphone::versit {
namespace {

using namespace phone;

constexpr int kDaysInWeek = 7;
/// The furthest that a series' end is counted, in months.
constexpr qint64 kMostMonths = 12 * 10'000;
constexpr QStringView kWeekdays[] = {u"MO", u"TU", u"WE", u"TH", u"FR", u"SA", u"SU"};

/// In the order of their numbers, from kRepeatDaily on.
constexpr QStringView kFrequencies[] = {u"DAILY", u"WEEKLY", u"MONTHLY", u"YEARLY"};

/// What vCalendar 1.0 means by a rule without a duration.
constexpr int kDefaultCount = 2;

struct ParsedRule
{
    CA_RECURRENCE_RECORD rule;
    int count = 0; ///< 0: no limit.
    QDateTime until;
    /// The day of the month of a monthly rule that names one; 0 for none.
    int monthDay = 0;
    /// The month of a yearly rule that names one; 0 for none.
    int month = 0;
};

QByteArray positionText(const CA_RECURRENCE_RECORD& rule)
{
    QByteArray text;
    if (rule.weekOfMonth != 0)
        text += rule.weekOfMonth == kLastWeekOfMonth
                    ? " 1-"
                    : ' ' + QByteArray::number(rule.weekOfMonth) + '+';
    for (int day = 0; day < kDaysInWeek; ++day) {
        if (rule.weekdays & 1u << day)
            text += ' ' + kWeekdays[day].toLatin1();
    }
    return text;
}

QByteArray frequencyText(const CA_RECURRENCE_RECORD& rule, QDate start)
{
    const QByteArray interval = QByteArray::number(rule.interval);
    const bool isByWeekday = rule.weekdays != 0 && rule.weekOfMonth != 0;
    switch (rule.type) {
    case kRepeatDaily:
        return 'D' + interval;
    case kRepeatWeekly:
        return 'W' + interval + positionText({.weekdays = rule.weekdays});
    case kRepeatMonthly:
        return isByWeekday ? "MP" + interval + positionText(rule)
                           : "MD" + interval + ' ' + QByteArray::number(start.day());
    case kRepeatYearly:
        return "YM" + interval + ' ' + QByteArray::number(start.month())
               + (isByWeekday ? " MP1" + positionText(rule) : QByteArray());
    default:
        return {};
    }
}

/// 0 for a word that is no weekday.
std::uint32_t weekdayBit(QStringView word)
{
    const auto day = std::ranges::find(kWeekdays, word);
    return day == std::end(kWeekdays) ? 0 : 1u << (day - kWeekdays);
}

/// The phone's week of the month for a position counted from the start of the month or, when
/// negative, from its end: the first to the fourth, or the last; 0 for no position. None for a
/// week that the phone does not have, the fifth or one counted from the end but the last, which
/// it would repeat on the last week.
std::optional<std::uint32_t> weekOfMonthAt(int position)
{
    if (position == -1)
        return kLastWeekOfMonth;
    if (position >= 0 && std::uint32_t(position) < kLastWeekOfMonth)
        return std::uint32_t(position);
    return std::nullopt;
}

/// The phone's week of the month for an iCalendar rule's BYDAY days and its BYSETPOS: 0 for
/// none. None for a week that the phone does not have, or for days that it would repeat on other
/// dates: several weeks (`1MO,3TU`), weekdays with and without a week (`1MO,TU`), or a place among
/// several weekdays, which names one day of them.
std::optional<std::uint32_t> weekOfRule(const QStringList& days, const QString& setPosition)
{
    QList<int> positions;
    for (const QString& day : days) {
        if (day.size() > 2)
            positions.append(day.chopped(2).toInt());
    }
    if (!setPosition.isEmpty()) {
        if (days.size() > 1 || !positions.isEmpty())
            return std::nullopt;
        return weekOfMonthAt(setPosition.toInt());
    }
    if (positions.isEmpty())
        return 0;
    const bool oneWeek = std::ranges::all_of(positions, [&](int p) { return p == positions[0]; });
    if (!oneWeek || positions.size() != days.size())
        return std::nullopt;
    return weekOfMonthAt(positions[0]);
}

/// Takes a word such as "W2" as the rule's frequency and interval.
bool readOldFrequency(QStringView word, CA_RECURRENCE_RECORD& rule)
{
    constexpr std::pair<QStringView, std::uint32_t> kPrefixes[] = {
        {u"D", kRepeatDaily},    {u"W", kRepeatWeekly},  {u"MD", kRepeatMonthly},
        {u"MP", kRepeatMonthly}, {u"YM", kRepeatYearly}, {u"YD", kRepeatYearly}};
    for (const auto& [prefix, type] : kPrefixes) {
        if (word.startsWith(prefix))
            rule = {.type = type, .interval = word.mid(prefix.size()).toUShort()};
    }
    return rule.interval > 0;
}

/// The last moment of the day of `day` on the clock; invalid for an invalid day.
QDateTime endOfDay(const QDateTime& day, const Clock& clock)
{
    return day.isValid() ? clock.at(day.date(), QTime(23, 59, 59, 999)) : QDateTime();
}

/// A day of the month in a vCalendar 1.0 rule: "15", "15+" or "1-".
bool isMonthDay(QStringView word)
{
    const QStringView digits = word.endsWith(u'+') || word.endsWith(u'-') ? word.chopped(1) : word;
    return !digits.isEmpty() && digits.size() <= 2
           && std::ranges::all_of(digits, [](QChar c) { return c.isDigit(); });
}

std::optional<ParsedRule> parseOldRule(const QString& text, const Clock& clock)
{
    QStringList words = text.simplified().split(u' ');
    ParsedRule parsed{.count = -1};
    if (!readOldFrequency(words.first(), parsed.rule))
        return std::nullopt;

    bool takesPositions = false;
    bool takesMonthDays = false;
    bool takesMonths = false;
    int monthDays = 0;
    for (const QStringView word : words) {
        takesPositions = takesPositions || word.startsWith(u"MP");
        takesMonthDays = takesMonthDays || word.startsWith(u"MD");
        takesMonths = takesMonths || word.startsWith(u"YM");
        if (word.startsWith(u'#'))
            parsed.count = word.mid(1).toUShort();
        else if (takesPositions && (word.endsWith(u'+') || word.endsWith(u'-'))) {
            // One week of the month: several would be held as one of them.
            const int position = word.chopped(1).toInt();
            const auto week = weekOfMonthAt(word.endsWith(u'-') ? -position : position);
            if (!week || (parsed.rule.weekOfMonth != 0 && parsed.rule.weekOfMonth != *week))
                return std::nullopt;
            parsed.rule.weekOfMonth = *week;
        } else if (takesMonthDays && isMonthDay(word)) {
            // The phone repeats on its start's day of the month: one day, on which the series'
            // first occurrence starts, and none counted from the month's end.
            if (word.endsWith(u'-') || ++monthDays > 1)
                return std::nullopt;
            parsed.monthDay = (word.endsWith(u'+') ? word.chopped(1) : word).toInt();
        } else if (takesMonths && !takesPositions && isMonthDay(word)) {
            // The phone repeats in its start's month: one month, in which the series' first
            // occurrence starts.
            const int month = word.toInt();
            if (month < 1 || month > 12 || parsed.month != 0)
                return std::nullopt;
            parsed.month = month;
        } else if (const QDateTime until = parseTime(word, {}, clock); until.isValid())
            parsed.until = word.contains(u'T') ? until : endOfDay(until, clock);
        else
            parsed.rule.weekdays |= weekdayBit(word);
    }
    if (parsed.count < 0)
        parsed.count = parsed.until.isValid() ? 0 : kDefaultCount;
    return parsed;
}

std::optional<ParsedRule> parseModernRule(const QString& text, const Clock& clock)
{
    QMap<QString, QString> parts;
    for (const QString& part : text.split(u';'))
        parts.insert(part.section(u'=', 0, 0).trimmed(), part.section(u'=', 1).trimmed());

    const auto frequency = std::ranges::find(kFrequencies, QStringView(parts[u"FREQ"_qs]));
    if (frequency == std::end(kFrequencies))
        return std::nullopt;

    ParsedRule parsed{.count = parts[u"COUNT"_qs].toUShort(),
                      .until = parseTime(parts[u"UNTIL"_qs], {}, clock)};
    if (!parts[u"UNTIL"_qs].contains(u'T'))
        parsed.until = endOfDay(parsed.until, clock);
    parsed.rule.type = kRepeatDaily + std::uint32_t(frequency - kFrequencies);
    parsed.rule.interval = std::max<std::uint32_t>(parts[u"INTERVAL"_qs].toUShort(), 1);
    if (const QString monthDays = parts[u"BYMONTHDAY"_qs]; !monthDays.isEmpty()) {
        bool number = false;
        parsed.monthDay = monthDays.toInt(&number);
        if (!number || parsed.monthDay < 1 || parsed.monthDay > 31)
            return std::nullopt;
    }
    if (const QString months = parts[u"BYMONTH"_qs]; !months.isEmpty()) {
        bool number = false;
        parsed.month = months.toInt(&number);
        if (!number || parsed.month < 1 || parsed.month > 12)
            return std::nullopt;
    }
    const QStringList days = parts[u"BYDAY"_qs].split(u',', Qt::SkipEmptyParts);
    for (const QString& day : days)
        parsed.rule.weekdays |= weekdayBit(day.right(2));
    const auto week = weekOfRule(days, parts[u"BYSETPOS"_qs]);
    if (!week)
        return std::nullopt;
    parsed.rule.weekOfMonth = *week;
    return parsed;
}

/// The day of the occurrence that comes `steps` after the one on `start`.
QDate weeklyOccurrence(const CA_RECURRENCE_RECORD& rule, QDate start, qint64 steps)
{
    const int startDay = start.dayOfWeek() - 1;
    std::uint32_t days = rule.weekdays ? rule.weekdays : 1u << startDay;
    const int perWeek = std::popcount(days);
    const qint64 index = std::popcount(days & ((1u << startDay) - 1)) + steps;
    for (qint64 skipped = 0; skipped < index % perWeek; ++skipped)
        days &= days - 1;
    return start.addDays(index / perWeek * rule.interval * kDaysInWeek + std::countr_zero(days)
                         - startDay);
}

/// The day of the month's weekday (0 Monday) in the rule's week: the first to the fourth of
/// that weekday, or its last.
QDate weekdayInWeek(int year, int month, int weekday, std::uint32_t weekOfMonth)
{
    const QDate first(year, month, 1);
    const int toWeekday = (weekday - (first.dayOfWeek() - 1) + kDaysInWeek) % kDaysInWeek;
    if (weekOfMonth != kLastWeekOfMonth)
        return first.addDays(toWeekday + (int(weekOfMonth) - 1) * kDaysInWeek);
    const QDate last(year, month, first.daysInMonth());
    return last.addDays(-((last.dayOfWeek() - 1 - weekday + kDaysInWeek) % kDaysInWeek));
}

/// The days of the month that a rule on weekdays of one week of the month gives, in order.
std::vector<QDate> daysOfWeekOfMonth(const CA_RECURRENCE_RECORD& rule, QDate month)
{
    std::vector<QDate> days;
    for (int weekday = 0; weekday < kDaysInWeek; ++weekday) {
        if (rule.weekdays & 1u << weekday)
            days.push_back(weekdayInWeek(month.year(), month.month(), weekday, rule.weekOfMonth));
    }
    std::ranges::sort(days);
    return days;
}

/// The day of the `count`th occurrence, the start's own counted, of a rule on weekdays of one
/// week of the month, every `months` months.
QDate weekOfMonthOccurrence(const CA_RECURRENCE_RECORD& rule, QDate start, int months, int count)
{
    int left = count;
    QDate day = start;
    const QDate firstMonth(start.year(), start.month(), 1);
    for (qint64 month = 0; month <= kMostMonths; month += months) {
        for (const QDate found : daysOfWeekOfMonth(rule, firstMonth.addMonths(int(month)))) {
            if (found < start)
                continue;
            day = found;
            if (--left == 0)
                return day;
        }
    }
    return day;
}

/// The start of the `count`th occurrence, the start's own counted, of a rule whose weekdays are
/// those of the phone's clock. The phone repeats a series at its start's time on its own clock,
/// so the series' days are counted there: counted in UTC, the last occurrence after a change
/// back from summer time would start an hour after the end.
QDateTime endAfter(const CA_RECURRENCE_RECORD& rule, const QDateTime& moment, int count)
{
    const QDateTime start = moment.toLocalTime();
    const qint64 steps = count - 1;
    if (rule.type == kRepeatDaily)
        return start.addDays(steps * rule.interval);
    if (rule.type == kRepeatWeekly)
        return start.addDays(start.date().daysTo(weeklyOccurrence(rule, start.date(), steps)));

    const int monthsApart = int(rule.interval) * (rule.type == kRepeatYearly ? 12 : 1);
    if (rule.weekOfMonth != 0 && rule.weekdays != 0) {
        const QDate last = weekOfMonthOccurrence(rule, start.date(), monthsApart, count);
        return start.addDays(start.date().daysTo(last));
    }
    return start.addMonths(int(std::min(steps * monthsApart, kMostMonths)));
}

/// The weekdays one day later for `days` above 0, one day earlier below 0. The phone keeps a
/// rule's weekdays on its own clock, a document on the clock of the start that it writes, which
/// is UTC for a time: Sunday at 14:00 UTC is Monday in Sydney.
std::uint32_t weekdaysMovedBy(std::uint32_t weekdays, qint64 days)
{
    constexpr std::uint32_t kWholeWeek = (1u << kDaysInWeek) - 1;
    if (days > 0)
        return (weekdays << 1 | weekdays >> (kDaysInWeek - 1)) & kWholeWeek;
    if (days < 0)
        return (weekdays >> 1 | weekdays << (kDaysInWeek - 1)) & kWholeWeek;
    return weekdays;
}

std::optional<ParsedRule> parseRule(const QString& text, const Clock& clock = Clock::phone())
{
    const QString upper = text.toUpper();
    return upper.contains(u"FREQ=") ? parseModernRule(upper, clock) : parseOldRule(upper, clock);
}

/// The days from `start` to the first day of the month `monthDay` on or after it, in the months
/// that a rule every `interval` months from the start's month gives; none within reach.
std::optional<qint64> daysToMonthDay(int monthDay, int interval, QDate start)
{
    const QDate firstMonth(start.year(), start.month(), 1);
    for (qint64 month = 0; month <= kMostMonths; month += std::max(interval, 1)) {
        const QDate inMonth = firstMonth.addMonths(int(month));
        const QDate day(inMonth.year(), inMonth.month(), monthDay);
        if (day.isValid() && day >= start)
            return start.daysTo(day);
    }
    return std::nullopt;
}

/// The days from `start` to its day of the month in `month` on or after it, in the years that a
/// rule every `interval` years from the start's year gives; none within reach.
std::optional<qint64> daysToMonth(int month, int interval, QDate start)
{
    for (qint64 year = 0; year * 12 <= kMostMonths; year += std::max(interval, 1)) {
        const QDate day(start.year() + int(year), month, start.day());
        if (day.isValid() && day >= start)
            return start.daysTo(day);
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> daysToFirstOccurrence(const QString& text, const QDateTime& start)
{
    const auto parsed = parseRule(text);
    if (!parsed)
        return std::nullopt;
    const int interval = int(parsed->rule.interval);
    const QDate day = start.date();
    const bool onDays = parsed->rule.weekOfMonth == 0;
    if (onDays && parsed->rule.type == kRepeatMonthly && parsed->monthDay != 0
        && parsed->monthDay != day.day())
        return daysToMonthDay(parsed->monthDay, interval, day);
    if (onDays && parsed->rule.type == kRepeatYearly && parsed->month != 0
        && parsed->month != day.month())
        return daysToMonth(parsed->month, interval, day);
    return 0;
}

QByteArray writeRepeatRule(const CalendarEntry& entry, TimeForm form)
{
    // A day is written as the phone's own, a time in UTC or on the phone's clock.
    const QDateTime start = fromDateRecord(entry.start);
    const bool days = entry.lastsWholeDays();
    const QDate phoneDay = days ? start.date() : start.toLocalTime().date();
    const QDate writtenDay = days || form == TimeForm::Utc ? start.date() : phoneDay;
    CA_RECURRENCE_RECORD rule = entry.rule();
    rule.weekdays = weekdaysMovedBy(rule.weekdays, phoneDay.daysTo(writtenDay));
    const QByteArray frequency = frequencyText(rule, writtenDay);
    if (frequency.isEmpty())
        return {};
    return frequency + ' '
           + (entry.recurrenceEnd.isEmpty() ? "#0" : momentText(entry.recurrenceEnd, form));
}

bool readRepeatRule(const QString& text, const QDateTime& start, CalendarEntry& entry,
                    const Clock& clock)
{
    const auto parsed = parseRule(text, clock);
    if (!parsed)
        return false;

    CA_RECURRENCE_RECORD rule = parsed->rule;
    rule.weekdays = weekdaysMovedBy(rule.weekdays, start.date().daysTo(start.toLocalTime().date()));
    entry.setRule(rule);
    QDateTime end = parsed->until;
    if (parsed->count > 0) {
        const QDateTime counted = endAfter(rule, start, parsed->count);
        end = end.isValid() ? std::min(end, counted) : counted;
    }
    entry.recurrenceEnd = toUtcRecord(end);
    return true;
}

} // namespace virtualphone::versit
