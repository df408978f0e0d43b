#pragma once

#include "platform/export.h"

#include <QString>

#include <compare>
#include <cstdint>

namespace syncmodel {

/// A date and time to the second, years 100 to 9999, with a status. Arithmetic that leaves the
/// range, or starts from a value that is not valid, gives an invalid value.
class KAVREL_EXPORT CDateTime
{
public:
    enum class Status { Valid, Invalid, Null };

    /// A null value.
    CDateTime() = default;
    CDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static CDateTime Invalid();
    /// Seconds since 1970-01-01 00:00:00.
    static CDateTime FromUnixSeconds(std::int64_t seconds);

    /// True when the parts make a date of the range; else the value becomes invalid.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    Status GetStatus() const { return m_status; }
    void SetStatus(Status status) { m_status = status; }
    bool IsValid() const { return m_status == Status::Valid; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    /// 0 Sunday … 6 Saturday.
    int GetDayOfWeek() const;
    /// The same day at 00:00:00.
    CDateTime GetDate() const;

    CDateTime AddSeconds(std::int64_t seconds) const;
    CDateTime AddMinutes(std::int64_t minutes) const { return AddSeconds(minutes * 60); }
    CDateTime AddDays(std::int64_t days) const { return AddSeconds(days * 86400); }
    /// Seconds from `other` to this; 0 when either is not valid.
    std::int64_t SecondsSince(const CDateTime& other) const;
    std::int64_t ToUnixSeconds() const;

    /// "%Y%m%dT%H%M%S", or empty when not valid.
    QString Format() const;

    /// Valid values compare by time; a value that is not valid compares before every valid one.
    friend bool operator==(const CDateTime& a, const CDateTime& b)
    {
        return a.m_status == b.m_status && (!a.IsValid() || a.m_seconds == b.m_seconds);
    }
    friend KAVREL_EXPORT std::strong_ordering operator<=>(const CDateTime& a, const CDateTime& b);

private:
    /// Seconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
    std::int64_t m_seconds = 0;
    Status m_status = Status::Null;
};

} // namespace syncmodel
