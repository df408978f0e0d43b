#pragma once

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"
#include "syncmodel/vobject/ownedarray.h"

#include "platform/zones/zonetable.h"

#include <QString>

namespace syncmodel {

/// One zone of a calendar, in the Windows form: biases in minutes (UTC = local + bias) and the
/// two yearly changes. Built from a VTIMEZONE of the file or from the system's zone table.
class KAVREL_EXPORT CICalTimeZone
{
public:
    /// Bias from a UTC offset text "+hhmm" or "-hhmm": +0100 gives −60.
    void ParseStandardOffset(const QString& text) { m_nStandardBias = parseOffset(text); }
    void ParseDaylightOffset(const QString& text) { m_nDaylightBias = parseOffset(text); }
    /// "+%02d%02d" or "-%02d%02d".
    QString FormatStandardOffset() const { return formatOffset(m_nStandardBias); }
    QString FormatDaylightOffset() const { return formatOffset(m_nDaylightBias); }

    /// The change dates from the rules and starts: E_FAIL when a start is not valid or a rule
    /// empty, keeping the date as it was.
    HRESULT ComputeStandardDate();
    HRESULT ComputeDaylightDate();

    bool HasDaylightSaving() const { return m_stDaylightDate.month != 0; }
    /// The record that the zone table converts with.
    platform::TziRecord ToRecord() const;

    /// The vCalendar TZ value: the standard offset, "+01" or "-05:30".
    QString GetVCalTZ() const;
    /// The vCalendar DAYLIGHT value for the year of the start: "FALSE" without daylight saving.
    QString GetVCalDaylight(const QString& startValue) const;

    QString m_strTZID;
    CDateTime m_dtDaylightStart;
    CDateTime m_dtStandardStart;
    int m_nDaylightBias = 0;
    int m_nStandardBias = 0;
    QString m_strDaylightName;
    QString m_strStandardName;
    QString m_strDaylightRule;
    QString m_strStandardRule;
    platform::SystemTime m_stDaylightDate;
    platform::SystemTime m_stStandardDate;

private:
    static int parseOffset(const QString& text);
    static QString formatOffset(int bias);
};

/// The zones of a calendar, owned.
class KAVREL_EXPORT CICalTimeZoneArray : public COwnedArray<CICalTimeZone>
{
public:
    /// The first zone of exactly that TZID (backslashes removed, quotes trimmed), or −1.
    int FindByTZID(const QString& name) const;
    void RemoveAll() { DeleteAll(); }
};

/// The Windows transition of a VTIMEZONE part's yearly rule: E_FAIL (all zero) unless the rule
/// repeats once a year (FREQ=YEARLY, or FREQ=MONTHLY with INTERVAL=12) and the start is valid.
/// A rule without BYDAY gives the start's day of the month, marked by a year that is not 0. One
/// weekday among seven days of the month or year (BYMONTHDAY or BYYEARDAY) gives the week that
/// they follow, the days between carried in the hour.
KAVREL_EXPORT HRESULT RuleToTransitionDate(const QString& rule, const CDateTime& start,
                                           platform::SystemTime& out);

} // namespace syncmodel
