/*
 * Turns the rule at the end of a zone file into a zone with biases and change dates in the Windows
 * manner. zoneFileRule steps over the file's two data blocks to the rule's text, parseZoneRule
 * reads that text with a RuleReader into seconds east of UTC, and timeZoneOf turns these into
 * minutes west of it. The first two give an empty optional at the first thing they cannot read.
 * Before it fills its fields, timeZoneOf has withDaylightAhead settle which of the two times is
 * the standard one.
 */
#include "platform/zones/zonerule.h"

#include <QDate>
#include <QtEndian>

#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 24 * kSecondsPerHour;
constexpr int kLongestOffsetHours = 24;
constexpr int kLongestChangeHours = 167;
constexpr int kShortestName = 3;

/// Reads a rule from left to right; every reader leaves the position after what it took.
class RuleReader
{
public:
    explicit RuleReader(QByteArrayView text)
        : m_text(text)
    {}

    bool atEnd() const { return m_position == m_text.size(); }

    bool take(char expected)
    {
        if (atEnd() || m_text[m_position] != expected)
            return false;
        ++m_position;
        return true;
    }

    bool nextIsDigit() const { return !atEnd() && std::isdigit(uchar(m_text[m_position])); }

    /// A name of letters, or of letters, digits and signs in angle brackets.
    std::optional<QString> name()
    {
        // An unquoted name ends at the first character that is no letter, so "CET-1CEST" gives CET
        // and leaves the reader at the minus sign. Brackets let digits and signs in and do not
        // count towards the shortest length: "<+03>" gives +03.
        const bool quoted = take('<');
        const qsizetype start = m_position;
        while (!atEnd() && isNameCharacter(m_text[m_position], quoted))
            ++m_position;
        const QByteArrayView found = m_text.sliced(start, m_position - start);
        if (found.size() < kShortestName || (quoted && !take('>')))
            return std::nullopt;
        return QString::fromLatin1(found);
    }

    /// Decimal digits, at most `most` in value.
    std::optional<int> number(int most)
    {
        if (!nextIsDigit())
            return std::nullopt;
        int value = 0;
        while (nextIsDigit()) {
            value = value * 10 + (m_text[m_position++] - '0');
            // Checked after each digit, so a long run of digits stops before the int can overflow:
            // with a limit of 167, "1680" fails at its third digit.
            if (value > most)
                return std::nullopt;
        }
        return value;
    }

    /// [+-]hh[:mm[:ss]] in seconds, hours at most `mostHours`.
    std::optional<int> duration(int mostHours)
    {
        // The sign is kept apart until the end, so that it covers the minutes too, even after zero
        // hours: "-0:30" gives -1800.
        const int sign = take('-') ? -1 : (take('+'), 1);
        const auto hours = number(mostHours);
        if (!hours)
            return std::nullopt;
        int seconds = *hours * kSecondsPerHour;
        // Minutes come first, then seconds, and a missing colon ends the loop, so seconds cannot
        // stand without minutes.
        for (const int unit : {60, 1}) {
            if (!take(':'))
                break;
            const auto part = number(59);
            if (!part)
                return std::nullopt;
            seconds += *part * unit;
        }
        return sign * seconds;
    }

    /// Jn, n or Mm.w.d, then an optional /time.
    std::optional<ZoneChange> change()
    {
        ZoneChange change;
        if (take('M')) {
            const auto month = number(12);
            const auto week = take('.') ? number(5) : std::nullopt;
            const auto weekday = take('.') ? number(6) : std::nullopt;
            if (!month || *month < 1 || !week || *week < 1 || !weekday)
                return std::nullopt;
            change.month = *month;
            change.week = *week;
            change.weekday = *weekday;
        } else {
            // With J the days count from 1, without it from 0, so "J0" fails while "0" is January
            // 1.
            const bool julian = take('J');
            const auto day = number(365);
            if (!day || (julian && *day < 1))
                return std::nullopt;
            change.form = julian ? ZoneChange::Form::JulianDay : ZoneChange::Form::DayOfYear;
            change.day = *day;
        }
        if (take('/')) {
            const auto time = duration(kLongestChangeHours);
            if (!time)
                return std::nullopt;
            change.time = *time;
        }
        return change;
    }

private:
    static bool isNameCharacter(char character, bool quoted)
    {
        const auto byte = uchar(character);
        if (std::isalpha(byte))
            return true;
        return quoted && (std::isdigit(byte) || character == '+' || character == '-');
    }

    QByteArrayView m_text;
    qsizetype m_position = 0;
};

/// The counts of a zone file's header, in their order there.
struct ZoneFileCounts
{
    std::uint32_t utcIndicators;
    std::uint32_t standardIndicators;
    std::uint32_t leapSeconds;
    std::uint32_t transitions;
    std::uint32_t types;
    std::uint32_t abbreviationBytes;
};

constexpr qsizetype kHeaderSize = 44;
constexpr qsizetype kCountsOffset = 20;
constexpr qsizetype kTypeSize = 6;

std::optional<ZoneFileCounts> countsAt(QByteArrayView file, qsizetype offset)
{
    // The size check comes first and covers the reads below: the last of the six counts ends at
    // byte 20 + 4 * 6 = 44, the header's size.
    if (file.size() - offset < kHeaderSize || !file.sliced(offset).startsWith("TZif"))
        return std::nullopt;
    std::array<std::uint32_t, 6> counts;
    for (std::size_t index = 0; index < counts.size(); ++index)
        counts[index] =
            qFromBigEndian<std::uint32_t>(file.data() + offset + kCountsOffset + 4 * index);
    return ZoneFileCounts{counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]};
}

/// The size of a data block after its header, whose times take `timeSize` bytes.
std::uint64_t blockSize(const ZoneFileCounts& counts, std::uint64_t timeSize)
{
    // The counts come from the file and may be as high as 32 bits allow, so the sum is made in 64
    // bits, where it cannot wrap. A transition takes its time and one byte for its type, a leap
    // second its time and four bytes.
    return std::uint64_t(counts.transitions) * (timeSize + 1)
           + std::uint64_t(counts.types) * kTypeSize + counts.abbreviationBytes
           + std::uint64_t(counts.leapSeconds) * (timeSize + 4) + counts.standardIndicators
           + counts.utcIndicators;
}

/// A change of the year's first day at midnight, or one past its last, covers the whole year.
bool startsTheYear(const ZoneChange& change)
{
    const bool firstDay = (change.form == ZoneChange::Form::DayOfYear && change.day == 0)
                          || (change.form == ZoneChange::Form::JulianDay && change.day == 1);
    return firstDay && change.time <= 0;
}

// The end is given in daylight time, whose clock is ahead by the saving when the year ends in
// standard time: with a saving of one hour, J365 needs a time of at least 25 hours, as in
// "J365/25".
bool endsTheYear(const ZoneChange& change, int daylightSaving)
{
    return change.form == ZoneChange::Form::JulianDay && change.day == 365
           && change.time >= kSecondsPerDay + daylightSaving;
}

// C++ division rounds towards zero, so a negative remainder takes one more off: -5400 / 3600 is -1
// with -1800 left, which gives -2. This holds for a positive divisor.
int floorDivide(int value, int divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// Whole hours, rounded down, and the minutes and seconds after them: -1:30 is -2 hours and 30
/// minutes.
void setTime(SystemTime& moment, int seconds)
{
    const int hours = floorDivide(seconds, kSecondsPerHour);
    const int rest = seconds - hours * kSecondsPerHour;
    moment.hour = std::int16_t(hours);
    moment.minute = std::uint16_t(rest / 60);
    moment.second = std::uint16_t(rest % 60);
}

SystemTime systemTimeOf(const ZoneChange& change)
{
    SystemTime moment;
    if (change.form == ZoneChange::Form::MonthWeekDay) {
        // The week's day stays the one the rule counts: a Thursday at 26:00 is the Friday after
        // the fourth Thursday, which in some years is no fourth Friday.
        setTime(moment, change.time);
        moment.month = std::uint16_t(change.month);
        moment.day = std::uint16_t(change.week);
        moment.dayOfWeek = std::uint16_t(change.weekday);
        return moment;
    }
    // A time outside the day moves the date by whole days and leaves a time within one: J60, March
    // 1, at -1 hour gives -1 day and 23:00, so February 28.
    const int days = floorDivide(change.time, kSecondsPerDay);
    setTime(moment, change.time - days * kSecondsPerDay);
    // A date of a year without February 29, which both forms are in most years.
    constexpr int kCommonYear = 2001;
    const int firstDay = change.form == ZoneChange::Form::JulianDay ? 1 : 0;
    const QDate date = QDate(kCommonYear, 1, 1).addDays(change.day - firstDay + days);
    const int year = QDate::currentDate().year();
    moment.year = std::uint16_t(year);
    moment.month = std::uint16_t(date.month());
    moment.day = std::uint16_t(date.day());
    moment.dayOfWeek = std::uint16_t(QDate(year, date.month(), date.day()).dayOfWeek() % 7);
    return moment;
}

/// Windows keeps the lower offset as the standard one, so a rule whose daylight time lies behind
/// its standard time is turned round; each change stays in the time that it ends.
ZoneRule withDaylightAhead(ZoneRule rule)
{
    if (!rule.hasDaylightTime())
        return rule;
    const int saving = rule.daylightOffset - rule.standardOffset;
    // Daylight time that fills the year becomes a zone of one offset under the daylight name. This
    // is tested before the swap below, which would exchange the two changes that the test tells
    // apart.
    if (startsTheYear(rule.daylightStart) && endsTheYear(rule.daylightEnd, saving))
        return ZoneRule{rule.daylightName, rule.daylightOffset};
    // "IST-1GMT0,M10.5.0,M3.5.0/1" has a saving of 0 - 3600. Swapped, GMT is the standard time at
    // 0 and IST the daylight time at 3600, which starts at M3.5.0/1 and ends at M10.5.0.
    if (saving < 0) {
        std::swap(rule.standardName, rule.daylightName);
        std::swap(rule.standardOffset, rule.daylightOffset);
        std::swap(rule.daylightStart, rule.daylightEnd);
    }
    return rule;
}

// Rounds to the nearest minute, a half going up: 1172 seconds give 1202 / 60, so 20, and -90 give
// -1.
int minutesOf(int seconds)
{
    return floorDivide(seconds + 30, 60);
}

QString displayOf(const QString& keyName, std::int32_t bias)
{
    if (bias == 0)
        return u"(UTC) "_qs + keyName;
    // The bias counts minutes west of UTC and the text shows them east, so -330 reads +05:30 and
    // 210 reads -03:30.
    const int east = -bias;
    return QStringLiteral("(UTC%1%2:%3) %4")
        .arg(QChar(east > 0 ? u'+' : u'-'))
        .arg(std::abs(east) / 60, 2, 10, QChar(u'0'))
        .arg(std::abs(east) % 60, 2, 10, QChar(u'0'))
        .arg(keyName);
}

} // namespace

std::optional<ZoneRule> parseZoneRule(QByteArrayView text)
{
    RuleReader reader(text);
    ZoneRule rule;
    const auto standardName = reader.name();
    const auto standardOffset = standardName ? reader.duration(kLongestOffsetHours) : std::nullopt;
    if (!standardOffset)
        return std::nullopt;
    rule.standardName = *standardName;
    // The rule's text counts offsets west of UTC, so the sign is turned: "CET-1" gives 3600.
    rule.standardOffset = -*standardOffset;
    if (reader.atEnd())
        return rule;

    const auto daylightName = reader.name();
    if (!daylightName)
        return std::nullopt;
    rule.daylightName = *daylightName;
    rule.daylightOffset = rule.standardOffset + kSecondsPerHour;
    // Without its changes the rule would leave the days of daylight time to the reader.
    if (reader.atEnd())
        return std::nullopt;
    // Either a comma follows the daylight name and the hour set above stays, or an offset replaces
    // it and the comma comes after that.
    if (!reader.take(',')) {
        const auto offset = reader.duration(kLongestOffsetHours);
        if (!offset || !reader.take(','))
            return std::nullopt;
        rule.daylightOffset = -*offset;
    }

    const auto start = reader.change();
    const auto end = start && reader.take(',') ? reader.change() : std::nullopt;
    if (!end || !reader.atEnd())
        return std::nullopt;
    rule.daylightStart = *start;
    rule.daylightEnd = *end;
    return rule;
}

std::optional<QByteArray> zoneFileRule(QByteArrayView file)
{
    const auto first = countsAt(file, 0);
    if (!first || file[4] < '2')
        return std::nullopt;
    // The first block, with times of 4 bytes, is stepped over for the second, with times of 8.
    // Each position is compared with the file's size in 64 bits before it is cast to qsizetype.
    const std::uint64_t second = kHeaderSize + blockSize(*first, 4);
    if (second > std::uint64_t(file.size()))
        return std::nullopt;
    const auto counts = countsAt(file, qsizetype(second));
    if (!counts)
        return std::nullopt;
    const std::uint64_t footer = second + kHeaderSize + blockSize(*counts, 8);
    if (footer >= std::uint64_t(file.size()) || file[qsizetype(footer)] != '\n')
        return std::nullopt;

    const QByteArrayView rest = file.sliced(qsizetype(footer) + 1);
    const qsizetype end = rest.indexOf('\n');
    // Covers a missing closing newline, -1, and an empty rule, 0.
    if (end <= 0)
        return std::nullopt;
    return rest.first(end).toByteArray();
}

TimeZone timeZoneOf(const QString& keyName, const ZoneRule& given)
{
    const ZoneRule rule = withDaylightAhead(given);
    TimeZone zone;
    zone.keyName = keyName;
    zone.standardName = rule.standardName;
    zone.daylightName = rule.hasDaylightTime() ? rule.daylightName : rule.standardName;
    zone.tzi.bias = -minutesOf(rule.standardOffset);
    zone.display = displayOf(keyName, zone.tzi.bias);
    if (rule.hasDaylightTime()) {
        // The daylight bias is relative to the standard one: CET at 3600 and CEST at 7200 give -60
        // and -60, together -120.
        zone.tzi.daylightBias = -minutesOf(rule.daylightOffset - rule.standardOffset);
        zone.tzi.daylightDate = systemTimeOf(rule.daylightStart);
        zone.tzi.standardDate = systemTimeOf(rule.daylightEnd);
    }
    return zone;
}

} // namespace platform
