/*
 * Reads, writes and shifts the compact date texts, and works out zone-rule moments, window
 * boundaries and UTC offsets on top of CDateTime. The parsers cut fields out at fixed character
 * positions and leave it to SetDateTime to refuse impossible ones, so failure shows in the
 * result's status, not in a return code. ParseIsoDateTimeAsIs sits under the two converting
 * readers, which then pass its result through the system clock's zone if the text calls for it.
 * Writing goes through FormatIsoDateTime, which applies the range check.
 */
#include "syncmodel/datetime/isodate.h"

#include "syncmodel/datetime/zoneclock.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace syncmodel {

namespace {

const CDateTime kRangeStart(100, 1, 1);
const CDateTime kRangeEnd(4501, 1, 1);

/// The number the characters spell, each taken as a digit whatever it is: a text with other
/// characters gives a number out of every range.
int digitsAt(const QString& text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (text.at(i).unicode() - u'0');
    return value;
}

/// The first number of the characters, as far as they are digits.
int leadingDigits(QStringView text)
{
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

CDateTime fallbackDate()
{
    return CDateTime(1999, 12, 31);
}

/// Date and time fields of the text as they stand; the text has at least eight characters.
CDateTime fieldsOf(const QString& text)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The time counts only when all six digits can follow the "T", which takes 15 characters.
    // "19800102T1030" is shorter and gives midnight.
    if (text.size() > 14 && text.at(8) == u'T') {
        hour = digitsAt(text, 9, 2);
        minute = digitsAt(text, 11, 2);
        second = digitsAt(text, 13, 2);
    }
    CDateTime value;
    value.SetDateTime(digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2), hour,
                      minute, second);
    return value;
}

bool isUtcText(const QString& text)
{
    // The "Z" must directly follow a full date and time; "19800102Z" counts as a local text.
    return text.size() > 15 && text.at(15) == u'Z';
}

void ShiftDateText(QString& text, bool forward)
{
    if (text.isEmpty())
        return;
    CDateTime value;
    ParseIsoDateTime(&text, value);
    if (!value.IsValid())
        return;
    // The result carries a time even if the text had none: "20240229" moved forward becomes
    // "20240301T000000". A "Z" text comes back as local time without the "Z".
    FormatIsoDateTime(value.AddDays(forward ? 1 : -1), text, false);
}

} // namespace

void GetCurrentDateTime(CDateTime& out, bool utc)
{
    const std::time_t now = std::time(nullptr);
    if (now == std::time_t(-1)) {
        out = CDateTime::Invalid();
        return;
    }
    // localtime_r need not reread the zone setting itself, so this makes a changed zone take
    // effect.
    tzset();
    std::tm parts{};
    if (!(utc ? gmtime_r(&now, &parts) : localtime_r(&now, &parts))) {
        out = CDateTime::Invalid();
        return;
    }
    // A leap second may be reported as 60, which SetDateTime would refuse.
    out.SetDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                    parts.tm_min, std::min(parts.tm_sec, 59));
}

bool IsDateInRange(const CDateTime& date)
{
    return date.IsValid() && date >= kRangeStart && date < kRangeEnd;
}

int FormatIsoDateTime(const CDateTime& date, QString& out, bool force)
{
    // Forcing lifts the range check but not the validity check: a date in 5000 is written only
    // when forced, an invalid one not at all.
    if ((IsDateInRange(date) || force) && date.IsValid()) {
        out = date.Format();
        return 1;
    }
    out.clear();
    return 0;
}

int FormatUtcDateTime(const CDateTime& date, QString& out, bool force)
{
    const int written = FormatIsoDateTime(date, out, force);
    if (written)
        out += u'Z';
    return written;
}

QString FormatLocalDateTimeText(const CDateTime& date, bool force)
{
    QString text;
    FormatIsoDateTime(date, text, force);
    return text;
}

QString FormatExchangeDateTime(const CDateTime& utc, bool force)
{
    return FormatExchangeDateTime(LocalOnSystemClock(utc), utc, force);
}

QString FormatExchangeDateTime(const CDateTime& local, const CDateTime& utc, bool force)
{
    QString text;
    if (IsSecondPassOnSystemClock(utc))
        FormatUtcDateTime(utc, text, force);
    else
        FormatIsoDateTime(local, text, force);
    return text;
}

QString BasicIsoDateText(const QString& text)
{
    static const QRegularExpression kExtended(
        u"^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2})(?::(\\d{2}))?(Z?))?$"_qs);
    const QRegularExpressionMatch match = kExtended.match(text);
    if (!match.hasMatch())
        return text;
    QString basic = match.captured(1) + match.captured(2) + match.captured(3);
    // Group 4, the hour, tells a date-time from a bare date. Seconds may be missing, but the basic
    // form needs them: "1980-01-02T10:30Z" becomes "19800102T103000Z".
    if (match.hasCaptured(4)) {
        const QString seconds = match.captured(6).isEmpty() ? u"00"_qs : match.captured(6);
        basic += u'T' + match.captured(4) + match.captured(5) + seconds + match.captured(7);
    }
    return basic;
}

void ParseIsoDate(const QString* text, CDateTime& out)
{
    if (!text || text->size() < 8) {
        out = fallbackDate();
        return;
    }
    out.SetDateTime(digitsAt(*text, 0, 4), digitsAt(*text, 4, 2), digitsAt(*text, 6, 2), 0, 0, 0);
}

void ParseIsoDateTimeAsIs(const QString* text, CDateTime& out)
{
    if (!text || text->size() < 8) {
        out = fallbackDate();
        return;
    }
    out = fieldsOf(*text);
}

void ParseIsoDateTime(const QString* text, CDateTime& out)
{
    ParseIsoDateTimeAsIs(text, out);
    if (text && text->size() >= 8 && isUtcText(*text) && out.IsValid())
        out = LocalOnSystemClock(out);
}

void ParseIsoDateTimeAsUtc(const QString* text, CDateTime& out)
{
    ParseIsoDateTimeAsIs(text, out);
    // A short text has no "Z" either, so the length check is what keeps its fallback date from
    // being shifted as a local time.
    if (text && text->size() >= 8 && !isUtcText(*text) && out.IsValid())
        out = UtcOnSystemClock(out);
}

void SetDateTimeClamped(CDateTime& out, int year, int month, int day, int hour, int minute,
                        int second)
{
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // The month is at most 12 by now but may still be 0 or less, and then has no length to cut to.
    // Month 14 of 2023 with day 31 has become February 2024, and the day becomes 29.
    if (month >= 1)
        day = std::min(day, DaysInMonth(year, month));
    if (day <= 0)
        day = 1;
    if (out.SetDateTime(year, month, day, hour, minute, second))
        return;
    year = std::clamp(year, 100, 9999);
    if (month <= 0)
        month = 1;
    // The day is cut again because year or month may have just changed: 29 February 10000 is held
    // to year 9999, whose February has 28 days.
    day = std::min(day, DaysInMonth(year, month));
    out.SetDateTime(year, month, day, std::clamp(hour, 0, 23), std::clamp(minute, 0, 59),
                    std::clamp(second, 0, 59));
}

namespace {

/// A change lies at most a week before or after its day, as zone rules allow.
constexpr int kLongestChangeHours = 167;

// Hours from -168 to 167 pass, so a rule's time may be negative or run past its day.
bool isChangeTime(const platform::SystemTime& rule)
{
    return rule.minute <= 59 && rule.second <= 59 && rule.hour >= -kLongestChangeHours - 1
           && rule.hour <= kLongestChangeHours;
}

} // namespace

HRESULT TransitionDate(const platform::SystemTime& rule, int year, CDateTime& out)
{
    if (!isChangeTime(rule)) {
        out = CDateTime::Invalid();
        return E_FAIL;
    }
    // A rule with a year names a fixed day of the month; its month and day are applied to the
    // requested year, not to its own. Without a year, the day field counts weekdays within the
    // month.
    if (rule.year != 0) {
        SetDateTimeClamped(out, year, rule.month, rule.day, 0, 0, 0);
        out = out.AddSeconds(rule.secondsIntoDay());
        return out.IsValid() ? S_OK : E_FAIL;
    }
    const CDateTime first(year, rule.month, 1);
    if (!first.IsValid()) {
        out = first;
        return E_FAIL;
    }
    // Days from the first of the month to the first wanted weekday. If the month starts on a
    // Wednesday (3) and the rule wants Sunday (0), (0 - 3 + 7) % 7 = 4 leads to the 5th.
    const int forward = (rule.dayOfWeek - first.GetDayOfWeek() + 7) % 7;
    CDateTime day = first.AddDays(forward);
    // Day 5 means the last such weekday. Four weeks after the first one is the fifth, if the month
    // has it: from the 2nd this reaches the 30th, but from the 5th it runs into the next month and
    // a week back gives the 26th.
    if (rule.day >= 5) {
        day = day.AddDays(28);
        if (day.GetMonth() != rule.month)
            day = day.AddDays(-7);
    } else if (rule.day > 1) {
        day = day.AddDays(7 * (rule.day - 1));
    }
    // The time may run into the days before or after, so the day is found first.
    out = day.AddSeconds(rule.secondsIntoDay());
    return out.IsValid() ? S_OK : E_FAIL;
}

bool ComputeWindowBoundary(CDateTime& out, const CDateTime& reference, int count, int unit,
                           bool before)
{
    const int sign = before ? -1 : 1;
    const CDateTime midnight = reference.GetDate();
    CDateTime boundary;
    if (unit == 1 || unit == 7) {
        boundary = midnight.AddDays(std::int64_t(sign) * count * unit);
    } else if (unit == 30 || unit == 365) {
        const int months = unit == 30 ? count : 12 * count;
        // Months are counted from year 0 with January as 0, so borrowing across years needs no
        // special case. One month before 31 March 2023 is 24276 + 2 - 1 = 24277, which is year
        // 2023, remainder 1, so February, and the day is cut to 28.
        const int total = reference.GetYear() * 12 + (reference.GetMonth() - 1) + sign * months;
        const int year = total / 12;
        const int month = total % 12 + 1;
        const int day = std::min(reference.GetDay(), DaysInMonth(year, month));
        boundary = CDateTime(year, month, day);
    } else {
        return false;
    }
    // The extra day puts the boundary behind the last day counted: one day after 10 May at 15:00
    // gives 12 May at 00:00, so all of 11 May lies before it.
    out = before ? boundary : boundary.AddDays(1);
    return true;
}

int DaysInMonth(int year, int month)
{
    switch (month) {
    case 2:
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

QString FormatUtcOffset(int bias)
{
    // A bias is what must be added to local time to reach UTC, so its sign is the reverse of the
    // text's: -330 gives "+05:30", 480 gives "-08" and 0 gives "+00".
    const QChar sign = bias < 1 ? u'+' : u'-';
    // Wider than the bias, so that the span of the most negative bias is defined.
    const std::int64_t span = bias < 1 ? -std::int64_t(bias) : std::int64_t(bias);
    const int hours = int(span / 60);
    const int minutes = int(span % 60);
    if (minutes)
        return QString::asprintf("%c%02d:%02d", char(sign.unicode()), hours, minutes);
    return QString::asprintf("%c%02d", char(sign.unicode()), hours);
}

int ParseUtcOffset(const QString& text)
{
    qsizetype digit = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) >= u'0' && text.at(i) <= u'9') {
            digit = i;
            break;
        }
    }
    const bool negative = text.contains(u'-');
    // More than three characters means minutes even without a colon: "+0530" takes 30 from its
    // last two characters and gives 330, while "-08" has hours only.
    const bool withMinutes = text.contains(u':') || text.size() > 3;
    int minutes = withMinutes ? leadingDigits(QStringView(text).right(2)) : 0;
    // Reading stops at the first character that is no digit, so the "5:" of "+5:30" gives 5. A
    // text without digits is read from its start and gives 0.
    int hours = leadingDigits(QStringView(text).mid(std::max<qsizetype>(digit, 0), 2));
    if (negative) {
        minutes = -minutes;
        hours = -hours;
    }
    return hours * 60 + minutes;
}

int GetBiasAt(const CDateTime& local)
{
    const platform::TimeZone* zone = platform::currentTimeZone();
    if (!zone)
        return 0;
    // The bias is measured rather than looked up, so it follows the clock in force on that date:
    // local 12:00 that is 17:00 in UTC gives 300.
    const CDateTime utc = UtcOnSystemClock(local);
    // Without a UTC counterpart there is nothing to measure, so the zone's standard-time bias
    // stands in.
    if (!utc.IsValid())
        return zone->tzi.bias + zone->tzi.standardBias;
    return int(utc.SecondsSince(local) / 60);
}

int GetBiasAtText(const QString& text)
{
    CDateTime local;
    ParseIsoDateTime(&text, local);
    return GetBiasAt(local);
}

QString SelectByDaylight(const QString& inside, bool enabled, const CDateTime& start,
                         const CDateTime& end, const QString& outside, const QString& text)
{
    if (!enabled || text.isEmpty() || !start.IsValid() || !end.IsValid())
        return inside;
    CDateTime at;
    ParseIsoDateTimeAsIs(&text, at);
    if (start <= end)
        return start <= at && at < end ? inside : outside;
    // A start after the end means that the window wraps around: from October to March, a January
    // date is inside and a June date is outside. The test therefore looks for the gap between end
    // and start.
    return end <= at && at < start ? outside : inside;
}

void DateTextMinusOneDay(QString& text)
{
    ShiftDateText(text, false);
}

void DateTextPlusOneDay(QString& text)
{
    ShiftDateText(text, true);
}

} // namespace syncmodel
