// The calendar's zones: read from its VTIMEZONEs, built from the system's table, converted.

#include "syncmodel/icalendar/changedays.h"
#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/objectcodes.h"

namespace syncmodel {

namespace {

constexpr int kZoneRuleYear = 2000;

/// Where a zone keeps what one of its parts, its standard or its daylight time, says: the part's
/// own offset is the one it changes to, the other part's the one it changes from.
struct ZonePart
{
    QString CICalTimeZone::*name;
    CDateTime CICalTimeZone::*start;
    QString CICalTimeZone::*rule;
    void (CICalTimeZone::*parseOwnOffset)(const QString&);
    void (CICalTimeZone::*parseOtherOffset)(const QString&);
    HRESULT (CICalTimeZone::*computeDate)();
};

constexpr ZonePart kStandardPart = {
    &CICalTimeZone::m_strStandardName,   &CICalTimeZone::m_dtStandardStart,
    &CICalTimeZone::m_strStandardRule,   &CICalTimeZone::ParseStandardOffset,
    &CICalTimeZone::ParseDaylightOffset, &CICalTimeZone::ComputeStandardDate,
};

constexpr ZonePart kDaylightPart = {
    &CICalTimeZone::m_strDaylightName,   &CICalTimeZone::m_dtDaylightStart,
    &CICalTimeZone::m_strDaylightRule,   &CICalTimeZone::ParseDaylightOffset,
    &CICalTimeZone::ParseStandardOffset, &CICalTimeZone::ComputeDaylightDate,
};

void readPart(const CEntry& part, const ZonePart& fields, CICalTimeZone& zone)
{
    for (const auto& property : part.GetData()->Properties()) {
        const QString& name = property->GetName();
        const QString& value = property->GetValue();
        if (name == u"TZNAME") {
            zone.*fields.name = value;
        } else if (name == u"DTSTART") {
            const CDateTime start = ReadDateTime(value);
            if (start.IsValid())
                zone.*fields.start = start;
        } else if (name == u"TZOFFSETFROM") {
            (zone.*fields.parseOtherOffset)(value);
        } else if (name == u"TZOFFSETTO") {
            (zone.*fields.parseOwnOffset)(value);
        } else if (name == u"RRULE") {
            zone.*fields.rule = value;
        }
    }
    (zone.*fields.computeDate)();
}

/// "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3" for a change rule, with its date in the year 2000.
void describeChange(const platform::SystemTime& change, CDateTime& start, QString& rule)
{
    TransitionDate(change, kZoneRuleYear, start);
    rule = u"FREQ=YEARLY;"_qs + ChangeDayItems(change);
}

std::unique_ptr<CEntry> zonePart(std::int32_t kind, const CDateTime& start, const QString& rule,
                                 const QString& name, const QString& from, const QString& to)
{
    auto part = std::make_unique<CEntry>(0, kind);
    CvData& data = *part->GetData();
    data.AddProperty(NewProperty(u"DTSTART"_qs, FormatLocal(start)));
    if (!rule.isEmpty())
        data.AddProperty(NewProperty(u"RRULE"_qs, rule));
    data.AddProperty(NewProperty(u"TZNAME"_qs, name));
    data.AddProperty(NewProperty(u"TZOFFSETFROM"_qs, from));
    data.AddProperty(NewProperty(u"TZOFFSETTO"_qs, to));
    return part;
}

/// The part of that kind whose rules came in force last: a zone that changed its rules keeps
/// the older ones in parts of their own, each from its DTSTART.
const CEntry* latestPart(const CEntry& zone, std::int32_t kind)
{
    const CEntry* latest = nullptr;
    CDateTime latestStart;
    if (!zone.GetSubEntries())
        return nullptr;
    for (const auto& part : *zone.GetSubEntries()) {
        if (part->GetType() != kind)
            continue;
        const CvProperty* start = FirstProperty(part.get(), u"DTSTART"_qs);
        const CDateTime value = start ? ReadDateTime(start->GetValue()) : CDateTime::Invalid();
        if (!latest || (value.IsValid() && (!latestStart.IsValid() || value >= latestStart))) {
            latest = part.get();
            latestStart = value;
        }
    }
    return latest;
}

} // namespace

int CICalHelper::LoadTimeZones()
{
    m_TimeZones.RemoveAll();
    for (const auto& component : m_OtherComponents) {
        if (component->GetType() != kVTimeZone)
            continue;
        CvProperty* tzid = FirstProperty(component.get(), u"TZID"_qs);
        auto zone = std::make_unique<CICalTimeZone>();
        if (tzid) {
            QString value = tzid->GetValue();
            value.remove(u'\\');
            tzid->SetValue(value);
            zone->m_strTZID = value;
        }
        if (const CEntry* standard = latestPart(*component, kStandard))
            readPart(*standard, kStandardPart, *zone);
        if (const CEntry* daylight = latestPart(*component, kDaylight))
            readPart(*daylight, kDaylightPart, *zone);
        const bool started = zone->m_dtStandardStart.IsValid() || zone->m_dtDaylightStart.IsValid();
        if (!zone->m_strTZID.isEmpty() && started)
            m_TimeZones.Add(std::move(zone));
    }
    m_bTimeZonesLoaded = true;
    return 1;
}

CICalTimeZone* CICalHelper::GetTimeZone(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const int cached = m_TimeZones.FindByTZID(name);
    if (cached >= 0)
        return m_TimeZones.GetAt(cached);
    // The place after the "(UTC+hh:mm)" prefix is matched, never the prefix: a TZID of "UTC"
    // would otherwise name whichever zone the table lists first.
    for (int index = 0; index < m_TimeZoneTable.GetZoneCount(); ++index) {
        const CTimeZoneInfo* windowsZone = m_TimeZoneTable.GetZone(index);
        if (windowsZone->keyName == name)
            return buildZone(name, *windowsZone);
    }
    for (int index = 0; index < m_TimeZoneTable.GetZoneCount(); ++index) {
        const CTimeZoneInfo* windowsZone = m_TimeZoneTable.GetZone(index);
        const QString& display = windowsZone->displayName;
        const qsizetype bracket = display.indexOf(u')');
        if (QStringView(display).mid(bracket + 1).contains(name))
            return buildZone(name, *windowsZone);
    }
    return nullptr;
}

CICalTimeZone* CICalHelper::buildZone(const QString& name, const CTimeZoneInfo& windowsZone)
{
    auto zone = std::make_unique<CICalTimeZone>();
    const platform::TziRecord& tzi = windowsZone.tzi;
    zone->m_strTZID = name;
    zone->m_nDaylightBias = tzi.bias + tzi.daylightBias;
    zone->m_nStandardBias = tzi.bias + tzi.standardBias;
    zone->m_strDaylightName = windowsZone.daylightName;
    zone->m_strStandardName = windowsZone.standardName;
    if (tzi.daylightDate != platform::SystemTime{}) {
        describeChange(tzi.daylightDate, zone->m_dtDaylightStart, zone->m_strDaylightRule);
        describeChange(tzi.standardDate, zone->m_dtStandardStart, zone->m_strStandardRule);
        zone->ComputeDaylightDate();
        zone->ComputeStandardDate();
    } else {
        zone->m_dtStandardStart = CDateTime(kZoneRuleYear, 1, 1);
    }
    CICalTimeZone* added = zone.get();
    m_TimeZones.Add(std::move(zone));
    if (m_bTimeZonesLoaded)
        addTimeZoneComponent(*added);
    return added;
}

void CICalHelper::addTimeZoneComponent(const CICalTimeZone& zone)
{
    auto component = std::make_unique<CEntry>(0, kVTimeZone);
    component->GetData()->AddProperty(NewProperty(u"TZID"_qs, zone.m_strTZID));
    const bool daylight = zone.HasDaylightSaving();
    component->SubEntries().Add(
        zonePart(kStandard, zone.m_dtStandardStart, daylight ? zone.m_strStandardRule : QString(),
                 zone.m_strStandardName, zone.FormatDaylightOffset(), zone.FormatStandardOffset()));
    if (daylight) {
        component->SubEntries().Add(zonePart(
            kDaylight, zone.m_dtDaylightStart, zone.m_strDaylightRule, zone.m_strDaylightName,
            zone.FormatStandardOffset(), zone.FormatDaylightOffset()));
    }
    m_OtherComponents.Add(std::move(component));
}

CICalTimeZone* CICalHelper::GetPropertyTimeZone(const CvProperty* property)
{
    // A time in UTC names its moment itself. A TZID beside it, as some programs write one, is
    // not the zone of its value: read as that zone's, a time of the PC's clock names another
    // moment, and the phone is told a zone that none of its times are in.
    if (!property || IsUtcValue(property))
        return nullptr;
    const QString tzid = ParameterValue(property->GetParameters(), u"TZID"_qs);
    return tzid.isEmpty() ? nullptr : GetTimeZone(CleanTzid(tzid));
}

// The PC's own zone is the PC's clock, which follows the zone's changes of each year, where the
// calendar describes the zone by its rules of today alone: a time of a past year in it, such as
// an occurrence of a series or its end, names the moment that the PC's clock showed it at, as
// its start does.

HRESULT CICalHelper::UtcToZoneLocal(const CDateTime& utc, CDateTime& local,
                                    const CICalTimeZone* zone)
{
    if (!zone || IsPcZone(zone))
        return m_TimeZoneTable.UtcToLocal(utc, local, nullptr);
    return UtcToLocalByRules(utc, local, *zone);
}

HRESULT CICalHelper::ZoneLocalToUtc(const CDateTime& local, CDateTime& utc,
                                    const CICalTimeZone* zone)
{
    if (!zone || IsPcZone(zone))
        return m_TimeZoneTable.LocalToUtc(local, utc, nullptr);
    return LocalToUtcByRules(local, utc, *zone);
}

HRESULT CICalHelper::UtcToLocalByRules(const CDateTime& utc, CDateTime& local,
                                       const CICalTimeZone& zone) const
{
    CTimeZoneInfo record;
    record.tzi = zone.ToRecord();
    return m_TimeZoneTable.UtcToLocal(utc, local, &record);
}

HRESULT CICalHelper::LocalToUtcByRules(const CDateTime& local, CDateTime& utc,
                                       const CICalTimeZone& zone) const
{
    CTimeZoneInfo record;
    record.tzi = zone.ToRecord();
    return m_TimeZoneTable.LocalToUtc(local, utc, &record);
}

bool CICalHelper::IsPcZone(const CICalTimeZone* zone) const
{
    const CTimeZoneInfo* pc = m_TimeZoneTable.GetCurrentZone();
    if (!zone || !pc)
        return false;
    const platform::TziRecord& tzi = pc->tzi;
    return zone->m_nDaylightBias == tzi.bias + tzi.daylightBias
           && zone->m_nStandardBias == tzi.bias + tzi.standardBias
           && zone->m_stDaylightDate == tzi.daylightDate
           && zone->m_stStandardDate == tzi.standardDate;
}

} // namespace syncmodel
