// The time zone that a vCalendar 1.0 phone reads a calendar record's local times in: one TZ line
// and a DAYLIGHT line for every year the record spans, from the record's own zone or the PC's.

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/stream.h"

#include "platform/zones/zonetable.h"

#include <QStringList>

namespace duzezudaruzi {
namespace {

using syncmodel::CDateTime;
using syncmodel::CvProperty;

constexpr std::int16_t kAppointments = 0;
constexpr std::uint32_t kPhoneKeepsTimes = 0x1000;
constexpr std::uint16_t kSyncML12 = 4;
constexpr int kOpenEndYear = 4500;
constexpr int kYearsAheadOfOpenEnd = 4;

constexpr int kDaylightParts = 6;
enum DaylightPart { kFlag = 0, kOffset = 1, kStart = 2, kEnd = 3, kStandard = 4, kAgain = 5 };

int yearOf(const QString& text)
{
    CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    return date.IsValid() ? date.GetYear() : 0;
}

int currentYear()
{
    CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    return now.IsValid() ? now.GetYear() : 0;
}

/// The first and last year of the record: its start's, and under SyncML 1.2 its repeat's end,
/// a few years ahead of now for a repeat without end.
std::pair<int, int> yearRange(const syncmodel::CvData& data, bool syncML12)
{
    const CvProperty* start = nullptr;
    const CvProperty* rule = nullptr;
    for (const auto& property : data.Properties()) {
        if (property->GetName() == u"DTSTART")
            start = property.get();
        else if (property->GetName() == u"RRULE")
            rule = property.get();
        if (start && rule)
            break;
    }
    const int first = start ? yearOf(start->GetValue()) : currentYear();
    int last = 0;
    if (rule && syncML12) {
        syncmodel::CvRepeat repeat;
        repeat.Parse(rule->GetValue());
        if (!repeat.endDate.isEmpty()) {
            last = yearOf(repeat.endDate);
        } else if (start) {
            last = yearOf(repeat.GetEndDate(start->GetValue()));
            if (last >= kOpenEndYear)
                last = std::max(currentYear(), first) + kYearsAheadOfOpenEnd;
        }
    }
    return {first, last == 0 ? first : last};
}

/// Writes the property and keeps it with the record: the first TZ and every DAYLIGHT, since the
/// record's times are read in the one of their year, and a southern zone's first line under
/// SyncML 1.2 is the daylight time that ended in the record's first year, not the one that may
/// begin in it.
void writeZoneProperty(syncmodel::CvStream& writer, const QString& name, const QString& value,
                       syncmodel::CvPropertyArray& kept)
{
    auto property = std::make_unique<CvProperty>(name, QString(), value);
    writer.WriteProperty(property.get());
    if (name == u"DAYLIGHT") {
        kept.Add(std::move(property));
        return;
    }
    for (const auto& existing : kept) {
        if (existing->GetName() == name)
            return;
    }
    kept.Add(std::move(property));
}

QString momentText(const CDateTime& date, bool utc)
{
    QString text;
    if (utc)
        syncmodel::FormatUtcDateTime(date, text, false);
    else
        text = syncmodel::FormatLocalDateTimeText(date, false);
    return text;
}

} // namespace

void CSynchApp2::WriteCalendarTimeZone(syncmodel::CvStream& writer, syncmodel::CEntry& converted,
                                       std::int16_t dataType, const QString& tz,
                                       const QString& daylight, syncmodel::CvPropertyArray& kept)
{
    const std::uint16_t protocol =
        m_pController ? std::uint16_t(m_pController->GetProtocolMode().GetMode()) : 0;
    const bool syncML12 = protocol >= kSyncML12;
    if (dataType != kAppointments && m_pTransport && (GetClientOptions() & kPhoneKeepsTimes)
        && syncML12)
        return;
    const syncmodel::CvData& data = *converted.GetData();

    if (!tz.isEmpty() && !daylight.isEmpty()) {
        writeZoneProperty(writer, u"TZ"_qs, tz, kept);
        if (daylight == u"FALSE") {
            writeZoneProperty(writer, u"DAYLIGHT"_qs, daylight, kept);
            return;
        }
        const auto [first, last] = yearRange(data, syncML12);
        QStringList rules;
        if (syncmodel::failed(
                m_timeZones.BuildDaylightRules(tz, daylight, last - first + 1, rules, syncML12))
            || rules.isEmpty())
            rules = QStringList{daylight};
        for (const QString& rule : rules) {
            if (!rule.isEmpty())
                writeZoneProperty(writer, u"DAYLIGHT"_qs, rule, kept);
        }
        return;
    }

    const platform::TimeZone* zone = platform::currentTimeZone();
    if (!zone)
        return;
    const platform::TziRecord& tzi = zone->tzi;
    writeZoneProperty(writer, u"TZ"_qs, syncmodel::FormatUtcOffset(tzi.bias), kept);
    if (tzi.daylightDate.month == 0) {
        writeZoneProperty(writer, u"DAYLIGHT"_qs, u"FALSE"_qs, kept);
        return;
    }
    syncmodel::CvCompoundValue value(kDaylightParts, true);
    const QString daylightOffset = syncmodel::FormatUtcOffset(tzi.bias + tzi.daylightBias);
    value.SetComponent(kFlag, u"TRUE"_qs);
    value.SetComponent(kOffset, daylightOffset);
    value.SetComponent(kStandard, syncmodel::FormatUtcOffset(tzi.bias + tzi.standardBias));
    value.SetComponent(kAgain, daylightOffset);
    const bool utc = m_pController && m_pController->GetSessionInfo().m_bSupportUTC != 0;
    auto [first, last] = yearRange(data, syncML12);
    for (int year = first; year <= last; ++year) {
        CDateTime toDaylight;
        CDateTime toStandard;
        syncmodel::TransitionDate(tzi.daylightDate, year, toDaylight);
        syncmodel::TransitionDate(tzi.standardDate, year, toStandard);
        if (syncML12 && toStandard < toDaylight) {
            // Daylight time spans the new year: it began in the year before.
            syncmodel::TransitionDate(tzi.daylightDate, year - 1, toDaylight);
            if (year == first)
                ++last;
        }
        if (utc) {
            toDaylight = toDaylight.AddMinutes(tzi.bias + tzi.standardBias);
            toStandard = toStandard.AddMinutes(tzi.bias + tzi.daylightBias);
        }
        value.SetComponent(kStart, momentText(toDaylight, utc));
        value.SetComponent(kEnd, momentText(toStandard, utc));
        QString joined;
        if (value.Join(joined, true) && !joined.isEmpty())
            writeZoneProperty(writer, u"DAYLIGHT"_qs, joined, kept);
    }
}

} // namespace duzezudaruzi
