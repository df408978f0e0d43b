/*
 * Keeps a moment as one count of seconds plus a status, and derives year, month, day and time from
 * that count on demand through QDate. Values enter through SetDateTime or FromUnixSeconds, which
 * check the range; arithmetic checks it again and marks the result invalid instead of failing. The
 * getters answer -1 for a value that is not valid.
 */
#include "syncmodel/datetime/datetime.h"

#include <QDate>

namespace syncmodel {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
/// The Julian day of 0001-01-01 of the proleptic Gregorian calendar.
constexpr std::int64_t kFirstJulianDay = 1721426;
/// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpoch = (2440588 - kFirstJulianDay) * kSecondsPerDay;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

// Rounds towards minus infinity, where plain division rounds towards zero. One second before the
// epoch, -1 / 86400 must give day -1, not day 0, or the time of day would come out negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

QDate dateOf(std::int64_t seconds)
{
    return QDate::fromJulianDay(floorDiv(seconds, kSecondsPerDay) + kFirstJulianDay);
}

// Lies in 0 to 86399 even for a negative count: -1 gives -1 + 86400 = 86399, which is 23:59:59.
int secondOfDay(std::int64_t seconds)
{
    return int(seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay);
}

// A day that QDate cannot represent has year 0 and so falls out of the range as well.
bool inRange(std::int64_t seconds)
{
    const int year = dateOf(seconds).year();
    return year >= kFirstYear && year <= kLastYear;
}

} // namespace

CDateTime::CDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

CDateTime CDateTime::Invalid()
{
    CDateTime value;
    value.m_status = Status::Invalid;
    return value;
}

CDateTime CDateTime::FromUnixSeconds(std::int64_t seconds)
{
    CDateTime value;
    value.m_seconds = seconds + kUnixEpoch;
    value.m_status = inRange(value.m_seconds) ? Status::Valid : Status::Invalid;
    return value;
}

bool CDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    // QDate checks the day against its month, leap years included. Second 60 is refused, so a leap
    // second has to be cut to 59 by the caller.
    if (year < kFirstYear || year > kLastYear || !date.isValid() || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_status = Status::Invalid;
        return false;
    }
    m_seconds = (date.toJulianDay() - kFirstJulianDay) * kSecondsPerDay + hour * 3600 + minute * 60
                + second;
    m_status = Status::Valid;
    return true;
}

int CDateTime::GetYear() const
{
    return IsValid() ? dateOf(m_seconds).year() : -1;
}

int CDateTime::GetMonth() const
{
    return IsValid() ? dateOf(m_seconds).month() : -1;
}

int CDateTime::GetDay() const
{
    return IsValid() ? dateOf(m_seconds).day() : -1;
}

int CDateTime::GetHour() const
{
    return IsValid() ? secondOfDay(m_seconds) / 3600 : -1;
}

int CDateTime::GetMinute() const
{
    return IsValid() ? secondOfDay(m_seconds) / 60 % 60 : -1;
}

int CDateTime::GetSecond() const
{
    return IsValid() ? secondOfDay(m_seconds) % 60 : -1;
}

int CDateTime::GetDayOfWeek() const
{
    // QDate counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // others.
    return IsValid() ? dateOf(m_seconds).dayOfWeek() % 7 : -1;
}

CDateTime CDateTime::GetDate() const
{
    // An invalid or null value comes back with its status unchanged, whereas AddSeconds turns a
    // null value into an invalid one.
    if (!IsValid())
        return *this;
    CDateTime value = *this;
    value.m_seconds = floorDiv(m_seconds, kSecondsPerDay) * kSecondsPerDay;
    return value;
}

CDateTime CDateTime::AddSeconds(std::int64_t seconds) const
{
    if (!IsValid())
        return Invalid();
    CDateTime value = *this;
    value.m_seconds += seconds;
    if (!inRange(value.m_seconds))
        value.m_status = Status::Invalid;
    return value;
}

std::int64_t CDateTime::SecondsSince(const CDateTime& other) const
{
    if (!IsValid() || !other.IsValid())
        return 0;
    return m_seconds - other.m_seconds;
}

std::int64_t CDateTime::ToUnixSeconds() const
{
    return m_seconds - kUnixEpoch;
}

QString CDateTime::Format() const
{
    if (!IsValid())
        return {};
    return QString::asprintf("%04d%02d%02dT%02d%02d%02d", GetYear(), GetMonth(), GetDay(),
                             GetHour(), GetMinute(), GetSecond());
}

std::strong_ordering operator<=>(const CDateTime& a, const CDateTime& b)
{
    if (a.IsValid() != b.IsValid())
        return a.IsValid() ? std::strong_ordering::greater : std::strong_ordering::less;
    // The stored seconds mean nothing without a valid status, so two such values tie.
    if (!a.IsValid())
        return std::strong_ordering::equal;
    return a.m_seconds <=> b.m_seconds;
}

} // namespace syncmodel
