/*
 * Turns the yearly change rules of a calendar zone into Windows transition dates, and writes the
 * zone out as a conversion record or as vCalendar values. A rule is split into its parts, checked
 * to repeat once a year, and joined with the start, which gives the time of day and whatever date
 * parts the rule leaves out. The starts, rules and biases must be set before the two Compute
 * methods run, and those before the record or the DAYLIGHT value is asked for, since both read the
 * stored dates.
 */
#include "syncmodel/icalendar/icaltimezone.h"

#include "syncmodel/icalendar/changedays.h"
#include "syncmodel/icalendar/daycodes.h"
#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/compoundvalue.h"

#include <QRegularExpression>

#include <cstdlib>

namespace syncmodel {

namespace {

/// The position of a BYDAY item counted from the end: −1 gives 5, −5 gives 1.
int fromEndToDay(int position)
{
    return position >= 1 && position <= 5 ? 6 - position : 0;
}

// Fills the week and weekday of a change from BYDAY: "-1SU" gives day 5, which Windows reads as
// the last one in the month, and dayOfWeek 0; "2SU" gives day 2. With several items, a later one
// overwrites what an earlier one set.
void readByDay(const QString& byDay, platform::SystemTime& out)
{
    for (QString item : byDay.split(u',')) {
        item = item.toUpper();
        const bool fromEnd = item.contains(u'-');
        const qsizetype firstDigit = item.indexOf(QRegularExpression(u"[0-9]"_qs));
        QString code;
        if (firstDigit >= 0) {
            qsizetype last = firstDigit;
            while (last < item.size() && item.at(last).isDigit())
                ++last;
            int position = item.mid(firstDigit, last - firstDigit).toInt();
            // A place beyond the fifth becomes 0, which fromEndToDay also passes on as 0.
            if (position < 0 || position > 5)
                position = 0;
            out.day = std::uint16_t(fromEnd ? fromEndToDay(position) : position);
            code = item.mid(last);
        } else {
            code = fromEnd ? item.mid(item.indexOf(u'-') + 1) : item;
        }
        const int day = DayCodeIndex(code);
        // A code that is no weekday leaves dayOfWeek as it was.
        if (day >= 0)
            out.dayOfWeek = std::uint16_t(day);
    }
}

} // namespace

namespace {

constexpr int kMonthsInYear = 12;
constexpr int kHoursPerDay = 24;

/// The parts of a zone's change rule that say when the change falls.
struct ChangeRule
{
    QString frequency;
    int interval = 1;
    QString byDay;
    QString byMonth;
    QString byMonthDay;
    QString byYearDay;
};

// Splits the rule into the parts used here. Items without "=" and other names are passed over, and
// a repeated name keeps its last value. FREQ is upper-cased because isYearly compares it exactly.
ChangeRule readChangeRule(const QString& rule)
{
    ChangeRule read;
    for (const QString& item : rule.split(u';')) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = item.left(equals).toUpper();
        const QString value = item.mid(equals + 1);
        if (name == u"FREQ")
            read.frequency = value.toUpper();
        else if (name == u"INTERVAL")
            read.interval = value.toInt();
        else if (name == u"BYDAY")
            read.byDay = value;
        else if (name == u"BYMONTH")
            read.byMonth = value;
        else if (name == u"BYMONTHDAY")
            read.byMonthDay = value;
        else if (name == u"BYYEARDAY")
            read.byYearDay = value;
    }
    return read;
}

/// Once a year: yearly, or every twelve months, as some programs write it.
bool isYearly(const ChangeRule& rule)
{
    return rule.frequency == u"YEARLY"
           || (rule.frequency == u"MONTHLY" && rule.interval == kMonthsInYear);
}

} // namespace

HRESULT RuleToTransitionDate(const QString& rule, const CDateTime& start, platform::SystemTime& out)
{
    // Cleared before the first check, so that a failed call hands back zeros and not an earlier
    // date.
    out = {};
    if (rule.isEmpty() || !start.IsValid())
        return E_FAIL;
    const ChangeRule read = readChangeRule(rule);
    if (!isYearly(read))
        return E_FAIL;
    out.month = std::uint16_t(read.byMonth.isEmpty() ? start.GetMonth() : read.byMonth.toInt());
    // Tried before the plain BYDAY reading, because the week it finds may lie in another month
    // than the one passed in; month, weekday and week are then all taken from it.
    const auto week = read.byDay.isEmpty()
                          ? std::nullopt
                          : ReadChangeWeek(read.byDay, read.byMonthDay, read.byYearDay, out.month);
    int daysAfter = 0;
    if (week) {
        out.month = std::uint16_t(week->month);
        out.dayOfWeek = std::uint16_t(week->dayOfWeek);
        out.day = std::uint16_t(week->week);
        daysAfter = week->daysAfter;
    } else if (!read.byDay.isEmpty()) {
        readByDay(read.byDay, out);
    } else {
        // Without a weekday the change falls on the same day of the month every year, which
        // the change's form says by a year of its own.
        out.year = std::uint16_t(start.GetYear());
        out.day =
            std::uint16_t(read.byMonthDay.isEmpty() ? start.GetDay() : read.byMonthDay.toInt());
        out.dayOfWeek = std::uint16_t(start.GetDayOfWeek());
    }
    // The hour may run past 23: a change at 02:00 that falls two days after its week's weekday is
    // stored as hour 50.
    out.hour = std::int16_t(start.GetHour() + daysAfter * kHoursPerDay);
    out.minute = std::uint16_t(start.GetMinute());
    out.second = std::uint16_t(start.GetSecond());
    return S_OK;
}

// Windows counts the bias from local time to UTC, so the sign turns round: "-0530" gives 5 * 60 +
// 30 = 330. The digits are taken by position after a one-character sign, and an empty text gives
// 0.
int CICalTimeZone::parseOffset(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const int hours = trimmed.mid(1, 2).toInt();
    const int minutes = trimmed.mid(3, 2).toInt();
    const int magnitude = hours * 60 + minutes;
    return trimmed.contains(u'+') ? -magnitude : magnitude;
}

// The reverse of parseOffset: 330 gives "-0530", −60 gives "+0100", and 0 takes the plus sign.
QString CICalTimeZone::formatOffset(int bias)
{
    const int magnitude = std::abs(bias);
    return QString::asprintf(bias > 0 ? "-%02d%02d" : "+%02d%02d", (magnitude / 60) % 24,
                             magnitude % 60);
}

HRESULT CICalTimeZone::ComputeStandardDate()
{
    // Worked out in a local first, because RuleToTransitionDate zeroes its output even when it
    // fails; the member changes only on success.
    platform::SystemTime date;
    if (!m_dtStandardStart.IsValid() || m_strStandardRule.isEmpty()
        || failed(RuleToTransitionDate(m_strStandardRule, m_dtStandardStart, date)))
        return E_FAIL;
    m_stStandardDate = date;
    return S_OK;
}

HRESULT CICalTimeZone::ComputeDaylightDate()
{
    // On failure a new zone keeps month 0 here, and HasDaylightSaving then answers false.
    platform::SystemTime date;
    if (!m_dtDaylightStart.IsValid() || m_strDaylightRule.isEmpty()
        || failed(RuleToTransitionDate(m_strDaylightRule, m_dtDaylightStart, date)))
        return E_FAIL;
    m_stDaylightDate = date;
    return S_OK;
}

platform::TziRecord CICalTimeZone::ToRecord() const
{
    platform::TziRecord record;
    record.bias = m_nStandardBias;
    record.standardBias = 0;
    // The record holds daylight time relative to the base bias, while the zone holds both in full:
    // −60 and −120 give a bias of −60 and a daylightBias of −60.
    record.daylightBias = m_nDaylightBias - m_nStandardBias;
    record.standardDate = m_stStandardDate;
    record.daylightDate = m_stDaylightDate;
    return record;
}

QString CICalTimeZone::GetVCalTZ() const
{
    return FormatUtcOffset(m_nStandardBias);
}

QString CICalTimeZone::GetVCalDaylight(const QString& startValue) const
{
    if (!HasDaylightSaving())
        return u"FALSE"_qs;
    const CDateTime start = ReadDateTime(startValue);
    // The change dates differ from year to year, so a start that cannot be read falls back to the
    // current year.
    int year = start.IsValid() ? start.GetYear() : 0;
    if (!year) {
        CDateTime now;
        GetCurrentDateTime(now, false);
        year = now.GetYear();
    }
    CDateTime begins;
    CDateTime ends;
    TransitionDate(m_stDaylightDate, year, begins);
    TransitionDate(m_stStandardDate, year, ends);
    CvCompoundValue value(6, true);
    value.SetComponent(0, u"TRUE"_qs);
    value.SetComponent(1, FormatUtcOffset(m_nDaylightBias));
    // Each change is given on the clock in force just before it: daylight time begins on the
    // standard clock and ends on the daylight clock. With biases −60 and −120, a begin at 02:00
    // and an end at 03:00 both come out as 01:00 UTC.
    value.SetComponent(2, FormatUtc(begins.AddMinutes(m_nStandardBias)));
    value.SetComponent(3, FormatUtc(ends.AddMinutes(m_nDaylightBias)));
    // The last two components are the places for the zone names; the offsets are written there
    // instead.
    value.SetComponent(4, FormatUtcOffset(m_nStandardBias));
    value.SetComponent(5, FormatUtcOffset(m_nDaylightBias));
    QString text;
    value.Join(text, false);
    return text;
}

int CICalTimeZoneArray::FindByTZID(const QString& name) const
{
    // Only the name sought is cleaned. The stored TZIDs are compared as they are, case included,
    // so a zone must be stored in its clean form to be found.
    const QString clean = CleanTzid(name);
    for (int index = 0; index < GetSize(); ++index) {
        if (GetAt(index)->m_strTZID == clean)
            return index;
    }
    return -1;
}

} // namespace syncmodel
