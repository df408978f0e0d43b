// Repeat rules between iCalendar RRULE and vCalendar 1.0.

#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/icalendar/daycodes.h"
#include "syncmodel/icalendar/icalrulewalk.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/phonerule.h"
#include "syncmodel/vobject/repeat.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace syncmodel {

namespace {

/// The rows of a monthly-by-position rule in the order they are written, with their prefix. The
/// fifth week is a row of its own: without it a rule on the fifth Monday would repeat on the
/// start's day of every month.
constexpr std::array<std::pair<int, const char*>, 10> kPositionRows = {{
    {0, "1"},
    {1, "2"},
    {2, "3"},
    {3, "4"},
    {4, "5"},
    {5, "-1"},
    {6, "-2"},
    {7, "-3"},
    {8, "-4"},
    {9, "-5"},
}};
constexpr int kMonthsPerYear = 12;

/// "NAME=value" items, names upper-cased, the last of each name kept.
class RuleItems
{
public:
    explicit RuleItems(const QString& value)
    {
        for (const QString& item : value.split(u';')) {
            const qsizetype equals = item.indexOf(u'=');
            if (equals >= 0)
                m_items.insert(item.left(equals).toUpper(), item.mid(equals + 1));
        }
    }

    bool has(const QString& name) const { return m_items.contains(name); }
    QString value(const QString& name) const { return m_items.value(name); }
    void set(const QString& name, const QString& value) { m_items.insert(name, value); }
    void remove(const QString& name) { m_items.remove(name); }

private:
    QHash<QString, QString> m_items;
};

QString joinedWeekdays(const std::array<std::uint8_t, 7>& marks, const char* prefix)
{
    QStringList days;
    for (std::size_t day = 0; day < marks.size(); ++day) {
        if (marks[day])
            days << QString::fromLatin1(prefix) + DayCode(int(day));
    }
    return days.join(u',');
}

QString byItem(const QString& name, const QStringList& list)
{
    return list.isEmpty() ? QString() : u";%1=%2"_qs.arg(name, list.join(u','));
}

QString intervalItem(int interval)
{
    return interval >= 2 ? u";INTERVAL=%1"_qs.arg(interval) : QString();
}

/// The day at that time of day.
CDateTime onTimeOfDay(const CDateTime& day, const CDateTime& time)
{
    return CDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(),
                     time.GetSecond());
}

/// The rows of the weeks counted from the start of the month: a weekday without a position is
/// in each of them.
constexpr int kWeeksFromTheStart = 5;

/// Sets the weekday of each BYDAY item in the row of its position: 1 to 5 from the start of the
/// month, or from its end with "-"; a day without a position, every such day of the month, in
/// the rows of all five weeks. Another position counts as 1; an unknown day is skipped.
void markPositions(const QString& byDay, CvRepeat& repeat)
{
    for (QString item : byDay.split(u',')) {
        item = item.toUpper();
        const bool fromEnd = item.contains(u'-');
        QString digits;
        qsizetype at = 0;
        while (at < item.size() && !item.at(at).isDigit())
            ++at;
        while (at < item.size() && item.at(at).isDigit())
            digits += item.at(at++);
        int position = digits.isEmpty() ? 1 : digits.toInt();
        if (position < 1 || position > 5)
            position = 1;
        const QString code = digits.isEmpty() ? QString(item).remove(u'-') : item.mid(at);
        const int day = DayCodeIndex(code);
        if (day < 0)
            continue;
        if (digits.isEmpty()) {
            for (int row = 0; row < kWeeksFromTheStart; ++row)
                repeat.weekdays[std::size_t(row)][std::size_t(day)] = 1;
            continue;
        }
        const int row = fromEnd ? 4 + position : position - 1;
        repeat.weekdays[std::size_t(row)][std::size_t(day)] = 1;
    }
}

/// The place of a BYDAY item such as "2SU" or "-1FR"; 0 for a weekday without one.
int placeOf(const QString& day)
{
    qsizetype digitsEnd = 0;
    while (
        digitsEnd < day.size()
        && (day.at(digitsEnd).isDigit() || day.at(digitsEnd) == u'+' || day.at(digitsEnd) == u'-'))
        ++digitsEnd;
    return day.left(digitsEnd).toInt();
}

/// Places that count in the year, without a month, name the same days in one month: the first
/// four of a weekday lie in January, the last four in December.
bool placeInMonthOfStart(int place, const CDateTime& start)
{
    constexpr int kWeeksInEveryMonth = 4;
    if (place > 0)
        return place <= kWeeksInEveryMonth && start.GetMonth() == 1;
    return place >= -kWeeksInEveryMonth && start.GetMonth() == kMonthsPerYear;
}

/// A yearly rule on weekdays of given positions in the start's month, which the phone can say.
bool isYearlyByPosition(const RuleItems& items, const CDateTime& start, bool startRead)
{
    if (!items.has(u"BYDAY"_qs) || !startRead)
        return false;
    const QStringList days = items.value(u"BYDAY"_qs).split(u',');
    const QString month = items.value(u"BYMONTH"_qs);
    return std::all_of(days.begin(), days.end(), [&](const QString& day) {
        const int place = placeOf(day);
        if (place == 0)
            return false;
        return month.isEmpty() ? placeInMonthOfStart(place, start)
                               : month.toInt() == start.GetMonth();
    });
}

/// A yearly rule that the phone says by the months alone, on its start's day: one that names no
/// weekday and no day of the month but the start's. "The last Sunday of March" from another day,
/// or every Monday of the year, would repeat on other dates there.
bool isYearlyByMonth(const RuleItems& items, const CDateTime& start, bool startRead)
{
    if (items.has(u"BYDAY"_qs))
        return false;
    if (!items.has(u"BYMONTHDAY"_qs))
        return true;
    bool number = false;
    const int day = items.value(u"BYMONTHDAY"_qs).toInt(&number);
    return number && startRead && day == start.GetDay();
}

/// A daily rule as the phone says it: every day, or every day of some weekdays, which is a
/// weekly rule on them. Days of the month or months, or weekdays every other day, would repeat
/// on other dates there: false.
bool readDailyRule(const RuleItems& items, CvRepeat& repeat)
{
    if (items.has(u"BYMONTH"_qs) || items.has(u"BYMONTHDAY"_qs))
        return false;
    if (!items.has(u"BYDAY"_qs)) {
        repeat.frequency = CvRepeat::kDaily;
        return true;
    }
    if (repeat.interval != 1)
        return false;
    repeat.frequency = CvRepeat::kWeekly;
    for (const QString& item : items.value(u"BYDAY"_qs).split(u',')) {
        const int day = DayCodeIndex(item.toUpper());
        if (day < 0)
            return false;
        repeat.weekdays[0][std::size_t(day)] = 1;
    }
    return true;
}

/// Whether a BYHOUR, BYMINUTE or BYSECOND names nothing but the start's own value, which every
/// occurrence has anyway.
bool onStartsTimeOnly(const RuleItems& items, const QString& name, int startValue, bool startRead)
{
    if (!items.has(name))
        return true;
    bool number = false;
    const int value = items.value(name).toInt(&number);
    return number && startRead && value == startValue;
}

/// Whether the vCalendar form of the rule's frequency holds every part of the rule. A part that
/// it would drop puts occurrences on other dates or times: days or weeks of the year, times of
/// day other than the start's, months of a monthly or weekly rule, weekdays that must also be
/// certain days of the month ("Friday the 13th"), and weeks that begin on another day than
/// Monday, which the phone counts its weeks from, for several weekdays every few weeks.
bool vCalendarHoldsParts(const RuleItems& items, const QString& frequency, int interval,
                         const CDateTime& start, bool startRead)
{
    if (items.has(u"BYYEARDAY"_qs) || items.has(u"BYWEEKNO"_qs))
        return false;
    if (!onStartsTimeOnly(items, u"BYHOUR"_qs, start.GetHour(), startRead)
        || !onStartsTimeOnly(items, u"BYMINUTE"_qs, start.GetMinute(), startRead)
        || !onStartsTimeOnly(items, u"BYSECOND"_qs, start.GetSecond(), startRead))
        return false;
    if (items.has(u"BYDAY"_qs) && items.has(u"BYMONTHDAY"_qs))
        return false;
    if ((frequency == u"MONTHLY" || frequency == u"WEEKLY") && items.has(u"BYMONTH"_qs))
        return false;
    if (frequency == u"WEEKLY" && items.has(u"BYMONTHDAY"_qs))
        return false;
    const bool severalDays = items.value(u"BYDAY"_qs).contains(u',');
    const QString weekStart = items.value(u"WKST"_qs).toUpper();
    return !(frequency == u"WEEKLY" && interval > 1 && severalDays && !weekStart.isEmpty()
             && weekStart != u"MO");
}

/// Takes a BYSETPOS into the rule's BYDAY where the phone can hold it: a monthly or yearly rule
/// on one weekday and one position is that weekday of that week ("the last Monday"). Among
/// several weekdays or month days a position picks one day ("the last weekday of the month"),
/// which a phone's repetition cannot say: false then, and the rule is not written.
bool foldSetPosition(RuleItems& items)
{
    if (!items.has(u"BYSETPOS"_qs))
        return true;
    const QString frequency = items.value(u"FREQ"_qs).toUpper();
    const QString day = items.value(u"BYDAY"_qs).toUpper();
    bool number = false;
    const int position = items.value(u"BYSETPOS"_qs).toInt(&number);
    const bool monthOrYear = frequency == u"MONTHLY" || frequency == u"YEARLY";
    if (!monthOrYear || !number || position == 0 || std::abs(position) > 5
        || items.has(u"BYMONTHDAY"_qs) || DayCodeIndex(day) < 0)
        return false;
    items.set(u"BYDAY"_qs, QString::number(position) + day);
    items.remove(u"BYSETPOS"_qs);
    return true;
}

} // namespace

bool CICalHelper::phoneHoldsRule(const CvProperty& vcalRule)
{
    CvRepeat repeat;
    repeat.Parse(vcalRule.GetValue());
    return PhoneHoldsRepeat(repeat);
}

std::int64_t CICalHelper::phoneOccurrenceOffset(const CEntry* component)
{
    const CvProperty* start = FirstProperty(component, u"DTSTART"_qs);
    const CvProperty* rule = FirstProperty(component, u"RRULE"_qs);
    const std::unique_ptr<CvProperty> vcalRule = RRuleToVCal(rule, start);
    if (!rule || (vcalRule && phoneHoldsRule(*vcalRule)))
        return 0;
    const std::unique_ptr<CvProperty> vcalStart = DateToVCal(start, false);
    const std::unique_ptr<CvProperty> skipped = exDateOfMaster(component, start);
    if (!vcalStart || !skipped)
        return 0;
    // The vCalendar rule counts on the PC's clock. A start in a zone or in UTC repeats on that
    // clock, which changes to summer time on other days than the PC's or not at all, and so is
    // walked by the calendar's rule, as is a rule that a vCalendar rule cannot say at all.
    const bool onThePcsClock =
        GetValueType(start) == u"DATE" || (!IsUtcValue(start) && !GetPropertyTimeZone(start));
    const CDateTime taking = vcalRule && onThePcsClock
                                 ? firstTakingPlace(*vcalRule, vcalStart->GetValue(), *skipped)
                                 : firstTakingPlace(*rule, start, *skipped);
    if (!taking.IsValid())
        return 0;
    return taking.SecondsSince(ReadDateTime(vcalStart->GetValue()));
}

CDateTime CICalHelper::firstTakingPlace(const CvProperty& vcalRule, const QString& from,
                                        const CvProperty& skipped)
{
    CvRepeat repeat;
    repeat.Parse(vcalRule.GetValue());
    // A year holds the next occurrence of almost any series; only then is the rest walked.
    const CDateTime startValue = ReadDateTime(from);
    const QString yearOn = FormatLocal(startValue.AddDays(366));
    // A start off its own rule is what the phone gets, as before.
    const QStringList plain = repeat.Occurrences(from, from, yearOn);
    if (plain.isEmpty() || plain.first() != from)
        return {};
    repeat.SetExceptionDates(skipped.GetValue());
    QStringList taking = repeat.Occurrences(from, from, yearOn);
    if (taking.isEmpty())
        taking = repeat.Occurrences(from, from, QString::fromLatin1(kOpenEndDate));
    if (taking.isEmpty())
        return {};
    return ReadDateTime(taking.first());
}

CDateTime CICalHelper::firstTakingPlace(const CvProperty& rule, const CvProperty* start,
                                        const CvProperty& skipped)
{
    // The rule counts on its start's clock: that of its zone, UTC for a start in UTC, the PC's
    // for a floating one; the phone's exceptions are the PC's times.
    const bool wholeDays = GetValueType(start) == u"DATE";
    const bool inUtc = !wholeDays && start->GetValue().endsWith(u'Z');
    const CICalTimeZone* zone = wholeDays || inUtc ? nullptr : GetPropertyTimeZone(start);
    CDateTime ownStart;
    if (inUtc)
        ownStart = ReadDateTimeAsIs(start->GetValue());
    else if (failed(ParseDateValue(start, ownStart)))
        return {};
    const auto toStartClock = [&](const CDateTime& utc) {
        if (inUtc)
            return utc;
        CDateTime local;
        UtcToZoneLocal(utc, local, zone);
        return local;
    };
    const auto toPc = [&](const CDateTime& own) {
        CDateTime utc = own;
        if (wholeDays || (!inUtc && !zone) || (zone && failed(ZoneLocalToUtc(own, utc, zone))))
            return own;
        CDateTime local;
        return succeeded(UtcToZoneLocal(utc, local, nullptr)) ? local : own;
    };
    std::vector<CDateTime> cancelled;
    for (const QString& text : skipped.GetValue().split(u';', Qt::SkipEmptyParts)) {
        const CDateTime day = ReadDateTime(text.trimmed());
        cancelled.push_back(wholeDays ? day.GetDate() : day);
    }
    const CICalRuleWalk walk(rule.GetValue(), ownStart, wholeDays, toStartClock);
    CDateTime taking;
    bool startsItsRule = false;
    walk.ForEach([&](const CDateTime& occurrence) {
        // A start off its own rule is what the phone gets.
        if (!startsItsRule && !(startsItsRule = occurrence == walk.Start()))
            return false;
        const CDateTime onPc = toPc(occurrence);
        if (std::find(cancelled.begin(), cancelled.end(), onPc) != cancelled.end())
            return true;
        taking = onPc;
        return false;
    });
    return taking;
}

/// The start in the PC's time, as the phone has it.
CDateTime CICalHelper::pcLocalStart(const CvProperty* start, const CDateTime& startValue)
{
    // A floating start, or one of a zone that nothing defines, is on the PC's clock already.
    if (!IsUtcValue(start) && !GetPropertyTimeZone(start))
        return startValue;
    CDateTime utc;
    CDateTime local;
    if (succeeded(GetUtcValue(start, utc)) && succeeded(UtcToZoneLocal(utc, local, nullptr)))
        return local;
    return startValue;
}

// The phone repeats a series at its start's time of day on the PC's clock, the series at that of
// its own clock: the phone's end lies as far from the phone's start, on the clock's face, as the
// UNTIL from the series' start on the series' clock. Where only one of the two clocks has changed
// its summer time since the start, the UNTIL's moment lies an hour from the phone's last
// occurrence.
QString CICalHelper::phoneRuleEnd(const QString& until, const CvProperty* start,
                                  const CDateTime& startValue)
{
    CICalTimeZone* zone = GetPropertyTimeZone(start);
    const bool inUtc = IsUtcValue(start);
    if (!until.contains(u'Z') || (!inUtc && !zone))
        return until;
    const CDateTime untilUtc = ReadDateTimeAsIs(until);
    CDateTime ownUntil = untilUtc;
    if (!inUtc && failed(UtcToZoneLocal(untilUtc, ownUntil, zone)))
        return until;
    const CDateTime ownStart = ownClockStart(start, startValue);
    const CDateTime phoneEnd =
        pcLocalStart(start, startValue).AddSeconds(ownUntil.SecondsSince(ownStart));
    return phoneEnd.IsValid() ? FormatLocal(phoneEnd) : until;
}

CDateTime CICalHelper::seriesMomentOfPhoneTime(const CDateTime& phoneTime, const CvProperty* start,
                                               const CDateTime& startValue)
{
    const CDateTime own = ownClockStart(start, startValue)
                              .AddSeconds(phoneTime.SecondsSince(pcLocalStart(start, startValue)));
    if (IsUtcValue(start))
        return own;
    CDateTime utc;
    if (!own.IsValid() || failed(ZoneLocalToUtc(own, utc, GetPropertyTimeZone(start))))
        return {};
    return utc;
}

/// The start on its own clock: a start in UTC is on UTC's, whatever TZID stands beside it, and
/// so are the days of the rule that the calendar keeps beside it.
CDateTime CICalHelper::ownClockStart(const CvProperty* start, const CDateTime& startValue)
{
    return IsUtcValue(start) ? ReadDateTimeAsIs(start->GetValue()) : startValue;
}

/// A rule's days are those of its start's frame: the calendar's are the start's zone, the
/// phone's the PC's time. Where the start's moment falls on another day in the two, the days
/// move with it, so that a Monday at 14:00 in New York stays on the same moments as a Tuesday
/// in Sydney. A day event's days are the same in both.
void CICalHelper::followPhoneStartDay(CvRepeat& repeat, const CvProperty* start,
                                      const CDateTime& startValue, bool toPhone)
{
    if (!start || GetValueType(start) == u"DATE")
        return;
    const CDateTime phoneStart = pcLocalStart(start, startValue);
    const CDateTime ownStart = ownClockStart(start, startValue);
    if (toPhone)
        repeat.FollowStartDay(ownStart, phoneStart);
    else
        repeat.FollowStartDay(phoneStart, ownStart);
}

std::unique_ptr<CvProperty> CICalHelper::RRuleToICal(const CvProperty* rule,
                                                     const CvProperty* start)
{
    if (!rule || rule->GetValue().isEmpty())
        return nullptr;
    CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    if (repeat.frequency <= CvRepeat::kNone || repeat.frequency >= CvRepeat::kYearlyByDay)
        return nullptr;

    CDateTime startValue;
    const bool startRead = start && succeeded(ParseDateValue(start, startValue));
    CICalTimeZone* zone = startRead ? GetPropertyTimeZone(start) : nullptr;
    if (startRead)
        followPhoneStartDay(repeat, start, startValue, false);

    QString endPart;
    if (!repeat.endDate.isEmpty()) {
        CDateTime end = ReadDateTime(repeat.endDate);
        if (end.IsValid()) {
            if (zone) {
                // The phone's end is the PC's time, as its start is; an end on a day alone lasts
                // until the start's time of that day.
                if (end == end.GetDate())
                    end = onTimeOfDay(end, pcLocalStart(start, startValue));
                const CDateTime utc = seriesMomentOfPhoneTime(end, start, startValue);
                if (utc.IsValid())
                    endPart = u";UNTIL="_qs + FormatUtc(utc);
            } else if (startRead && GetValueType(start) == u"DATE") {
                // An UNTIL takes the form of its start: a date for an all-day event,
                endPart = u";UNTIL="_qs + FormatDate(end);
            } else if (startRead && start->GetValue().endsWith(u'Z')) {
                // a UTC time for a start in UTC, where an end on a day alone lasts until the
                // start's time of that day as well,
                if (end == end.GetDate())
                    end = onTimeOfDay(end, pcLocalStart(start, startValue));
                const CDateTime utc = seriesMomentOfPhoneTime(end, start, startValue);
                if (utc.IsValid())
                    endPart = u";UNTIL="_qs + FormatUtc(utc);
            } else {
                // and a local time for a floating one.
                endPart = u";UNTIL="_qs + FormatLocal(end);
            }
        }
    } else if (repeat.count >= 1) {
        endPart = u";COUNT=%1"_qs.arg(repeat.count);
    }

    int interval = repeat.interval;
    QString frequency;
    QString byParts;
    switch (repeat.frequency) {
    case CvRepeat::kDaily:
        frequency = u"DAILY"_qs;
        break;
    case CvRepeat::kWeekly: {
        frequency = u"WEEKLY"_qs;
        const QString days = joinedWeekdays(repeat.weekdays[0], "");
        if (!days.isEmpty())
            byParts += u";BYDAY="_qs + days;
        if (interval > 1)
            byParts += u";WKST=MO"_qs;
        break;
    }
    case CvRepeat::kMonthlyByPosition: {
        frequency = u"MONTHLY"_qs;
        if (interval % kMonthsPerYear == 0) {
            frequency = u"YEARLY"_qs;
            interval /= kMonthsPerYear;
        }
        QStringList days;
        for (const auto& [row, prefix] : kPositionRows) {
            const QString rowDays = joinedWeekdays(repeat.weekdays[std::size_t(row)], prefix);
            if (!rowDays.isEmpty())
                days << rowDays;
        }
        byParts += byItem(u"BYDAY"_qs, days);
        // A yearly rule by weekday position without a month counts the weeks of the year:
        // the month of the start keeps the occurrences where the phone has them.
        if (frequency == u"YEARLY" && startRead)
            byParts += u";BYMONTH=%1"_qs.arg(startValue.GetMonth());
        break;
    }
    case CvRepeat::kMonthlyByDay: {
        frequency = u"MONTHLY"_qs;
        QStringList days;
        for (int day = 0; day < 31; ++day) {
            if (repeat.monthDays[std::size_t(day)])
                days << QString::number(day + 1);
        }
        for (int day = 0; day < 31; ++day) {
            if (repeat.monthDaysFromEnd[std::size_t(day)])
                days << u"-%1"_qs.arg(day + 1);
        }
        byParts += byItem(u"BYMONTHDAY"_qs, days);
        break;
    }
    case CvRepeat::kYearlyByMonth: {
        frequency = u"YEARLY"_qs;
        CDateTime local = startValue;
        if (startRead && GetPropertyTimeZone(start)) {
            CDateTime utc;
            if (succeeded(GetUtcValue(start, utc)))
                UtcToZoneLocal(utc, local, nullptr);
        }
        const bool leapDay = startRead && local.GetMonth() == 2 && local.GetDay() == 29;
        if (!leapDay) {
            QStringList months;
            for (int month = 0; month < kMonthsPerYear; ++month) {
                if (repeat.months[std::size_t(month)])
                    months << QString::number(month + 1);
            }
            byParts += byItem(u"BYMONTH"_qs, months);
        }
        break;
    }
    default:
        return nullptr;
    }
    const QString value = u"FREQ="_qs + frequency + intervalItem(interval) + endPart + byParts;
    return NewProperty(u"RRULE"_qs, value);
}

std::unique_ptr<CvProperty> CICalHelper::RRuleToVCal(const CvProperty* rule,
                                                     const CvProperty* start)
{
    if (!rule || rule->GetValue().isEmpty())
        return nullptr;
    RuleItems items(rule->GetValue());
    if (!foldSetPosition(items))
        return nullptr;
    CvRepeat repeat;
    repeat.interval = items.has(u"INTERVAL"_qs) ? items.value(u"INTERVAL"_qs).toInt() : 1;

    CDateTime startValue;
    const bool startRead =
        start && !start->GetValue().isEmpty() && succeeded(ParseDateValue(start, startValue));
    if (items.has(u"COUNT"_qs)) {
        repeat.count = items.value(u"COUNT"_qs).toInt();
    } else if (items.has(u"UNTIL"_qs)) {
        const QString until = items.value(u"UNTIL"_qs);
        if (until.size() == 15 || until.size() == 16) {
            repeat.endDate = startRead ? phoneRuleEnd(until, start, startValue) : until;
        } else if (until.size() == 8) {
            repeat.endDate = FormatLocal(ReadDate(until));
        }
    }

    const QString frequency = items.value(u"FREQ"_qs).toUpper();
    // The rule's days and times of day are those of its start's own clock, UTC for a start in
    // UTC; its days move to the PC's at the end.
    const CDateTime ownStart = startRead ? ownClockStart(start, startValue) : startValue;
    if (!vCalendarHoldsParts(items, frequency, repeat.interval, ownStart, startRead))
        return nullptr;
    if (frequency == u"YEARLY" && isYearlyByPosition(items, ownStart, startRead)) {
        // The phone says "the second Sunday of May every year" as every twelve months.
        repeat.frequency = CvRepeat::kMonthlyByPosition;
        repeat.interval *= kMonthsPerYear;
        markPositions(items.value(u"BYDAY"_qs), repeat);
    } else if (frequency == u"YEARLY") {
        if (!isYearlyByMonth(items, ownStart, startRead))
            return nullptr;
        repeat.frequency = CvRepeat::kYearlyByMonth;
        bool any = false;
        if (items.has(u"BYMONTH"_qs)) {
            for (const QString& item : items.value(u"BYMONTH"_qs).split(u',')) {
                bool number = false;
                const int month = item.toInt(&number);
                if (number && !item.contains(u'-') && month >= 1 && month <= kMonthsPerYear)
                    repeat.months[std::size_t(month - 1)] = 1, any = true;
            }
        } else if (startRead) {
            repeat.months[std::size_t(ownStart.GetMonth() - 1)] = 1, any = true;
        }
        if (!items.has(u"BYMONTH"_qs) && !any)
            return nullptr;
    } else if (frequency == u"MONTHLY" && items.has(u"BYMONTHDAY"_qs)) {
        repeat.frequency = CvRepeat::kMonthlyByDay;
        for (const QString& item : items.value(u"BYMONTHDAY"_qs).split(u',')) {
            const int day = std::abs(item.toInt());
            if (day < 1 || day > 31)
                continue;
            if (item.contains(u'-'))
                repeat.monthDaysFromEnd[std::size_t(day - 1)] = 1;
            else
                repeat.monthDays[std::size_t(day - 1)] = 1;
        }
    } else if (frequency == u"MONTHLY" && items.has(u"BYDAY"_qs)) {
        repeat.frequency = CvRepeat::kMonthlyByPosition;
        markPositions(items.value(u"BYDAY"_qs), repeat);
    } else if (frequency == u"MONTHLY") {
        if (!startRead)
            return nullptr;
        repeat.frequency = CvRepeat::kMonthlyByDay;
        repeat.monthDays[std::size_t(ownStart.GetDay() - 1)] = 1;
    } else if (frequency == u"WEEKLY") {
        repeat.frequency = CvRepeat::kWeekly;
        if (items.has(u"BYDAY"_qs)) {
            for (const QString& item : items.value(u"BYDAY"_qs).split(u',')) {
                const int day = DayCodeIndex(item.toUpper());
                if (day >= 0)
                    repeat.weekdays[0][std::size_t(day)] = 1;
            }
        } else if (startRead) {
            repeat.weekdays[0][std::size_t(ownStart.GetDayOfWeek())] = 1;
        }
    } else if (frequency == u"DAILY") {
        if (!readDailyRule(items, repeat))
            return nullptr;
    } else {
        return nullptr;
    }
    if (startRead)
        followPhoneStartDay(repeat, start, startValue, true);
    QString text;
    repeat.Format(text, nullptr, false);
    return NewProperty(u"RRULE"_qs, text);
}

} // namespace syncmodel
