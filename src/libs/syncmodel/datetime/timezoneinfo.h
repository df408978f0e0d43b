#pragma once

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"
#include "syncmodel/vobject/object.h"
#include "syncmodel/vobject/ownedarray.h"

#include "platform/export.h"
#include "platform/zones/zonetable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace syncmodel {

class CvData;
class CvStream;

/// One zone of the system's table.
class KAVREL_EXPORT CTimeZoneInfo : public CObject
{
public:
    CTimeZoneInfo() = default;
    explicit CTimeZoneInfo(const platform::TimeZone& zone);

    /// Both change dates set.
    bool HasDaylightRules() const;

    QString keyName;
    QString displayName;
    QString daylightName;
    QString standardName;
    platform::TziRecord tzi;
};

/// A TZ and DAYLIGHT pair already matched to a zone.
class KAVREL_EXPORT CCachedTimeZoneInfo : public CObject
{
public:
    QString tz;
    QString daylight;
    /// Not owned.
    const CTimeZoneInfo* zone = nullptr;
};

/// Zones, owned by the array.
using CTimeZoneInfoPtrArray = COwnedArray<CTimeZoneInfo>;
/// Matches owned; the zones they point to are not.
using CTimeZoneInfoCachePtrArray = COwnedArray<CCachedTimeZoneInfo>;

/// Every zone of the system, in ascending order of bias, with the zone of the process, matched
/// against the TZ and DAYLIGHT properties that phones send.
class KAVREL_EXPORT CTimeZoneInfoHelper : public CObject
{
public:
    /// What `Load` answers when every zone was read.
    static constexpr HRESULT kAllZonesRead = 259;

    CTimeZoneInfoHelper() = default;

    /// 259, or E_FAIL when the system has no zone table.
    HRESULT Load();
    int AddZone(std::unique_ptr<CTimeZoneInfo> zone);
    int GetZoneCount() const { return m_zones.GetSize(); }
    const CTimeZoneInfo* GetZone(int index) const { return m_zones.GetAt(index); }
    const CTimeZoneInfo* GetCurrentZone() const { return m_current; }
    const QString& GetCurrentZoneName() const { return m_currentDisplay; }

    /// 0, or E_FAIL without a zone (null: the current one) or for an input that is not valid. A
    /// zone of the table converts by its rules of today; the current one, as null names it, by its
    /// own history of changes, so that a time of a past year is on that year's clock.
    HRESULT UtcToLocal(const CDateTime& utc, CDateTime& local, const CTimeZoneInfo* zone) const;
    HRESULT LocalToUtc(const CDateTime& local, CDateTime& utc, const CTimeZoneInfo* zone) const;
    /// 1 with the input when the zones' rules are equal or the instant is not valid.
    HRESULT ConvertBetweenZones(const CDateTime& in, const CTimeZoneInfo* from, CDateTime& out,
                                const CTimeZoneInfo* to) const;

    /// A DAYLIGHT value: 0 with its UTC moments and bias, 1 for FALSE, E_FAIL otherwise.
    static HRESULT ParseDaylight(const QString& text, CDateTime& start, CDateTime& end,
                                 int& daylightBias);
    /// The same with the moments as local times of a zone of that standard bias.
    static HRESULT ParseDaylightLocal(const QString& text, int standardBias, CDateTime& start,
                                      CDateTime& end, int& daylightBias);
    /// The first zone whose display name is `name`, or with `part` holds it; null for an empty
    /// name or when none is.
    const CTimeZoneInfo* FindTimeZone(const QString& name, bool part) const;
    /// The zone that the phone's TZ and DAYLIGHT describe, or null.
    const CTimeZoneInfo* FindZone(const QString& tz, const QString& daylight);
    /// One DAYLIGHT value a year from the zone's rules: 0 when any was added, 1 for fewer than
    /// one year, E_FAIL without a zone.
    HRESULT BuildDaylightRules(const QString& tz, const QString& daylight, int years,
                               QStringList& out, bool adjust);
    /// The DAYLIGHT value with its start and end moved to the year from the rules of the zone
    /// that TZ and the value name: 0, the parse's result for a value without rules, or E_FAIL
    /// without such a zone or transitions in that year; `out` is set only on 0.
    HRESULT MakeDaylightValue(const QString& tz, const QString& daylight, int year, QString& out);

private:
    const CTimeZoneInfo* cached(const QString& tz, const QString& daylight) const;
    void remember(const QString& tz, const QString& daylight, const CTimeZoneInfo* zone);

    CTimeZoneInfoPtrArray m_zones;
    CTimeZoneInfoCachePtrArray m_cache;
    QString m_currentDisplay;
    const CTimeZoneInfo* m_current = nullptr;
};

/// Reads the calendar's TZ and DAYLIGHT properties into the data; with `merge` the DAYLIGHT
/// values that span New Year are rewritten per calendar year, with `addDefault` a TZ without
/// DAYLIGHT gets DAYLIGHT:FALSE. 0 both present, 1 one, E_FAIL neither.
KAVREL_EXPORT HRESULT ReadCalendarTimeZone(CvData& data, CvStream& stream, bool merge,
                                           bool addDefault);

} // namespace syncmodel
