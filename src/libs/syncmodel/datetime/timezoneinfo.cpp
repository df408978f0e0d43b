/*
 * Matches the TZ and DAYLIGHT text of a phone to a zone of the system, converts times by such
 * zones, and writes DAYLIGHT values for other years. Load fills a table sorted by bias and picks
 * out the current zone; the searches and conversions then work on that table. FindZone is the
 * centre: it parses the pair, looks for the zone whose changes fit, and caches the match, and both
 * methods that produce DAYLIGHT values start from it. A bias is in minutes with UTC = local +
 * bias, so it is the negated UTC offset. The daylight bias parsed from text is the whole bias in
 * daylight time, whereas the one in a zone's record is relative to its standard bias.
 */
#include "syncmodel/datetime/timezoneinfo.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/stream.h"

#include <cstdlib>

namespace syncmodel {

namespace {

/// The components of a DAYLIGHT value.
enum DaylightPart { kFlag, kOffset, kStart, kEnd, kStandardName, kDaylightName, kParts };

// Year and minutes are left out, so 02:00 and 02:30 on the same day agree. FindZone computes each
// transition for the year of the moment it is compared with, so the years need no check here.
bool sameMoment(const CDateTime& a, const CDateTime& b)
{
    return a.IsValid() && b.IsValid() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay()
           && a.GetHour() == b.GetHour();
}

// Counts whole days in either direction; a difference under 24 hours gives 0.
std::int64_t daysBetween(const CDateTime& a, const CDateTime& b)
{
    return std::llabs(a.SecondsSince(b) / 86400);
}

bool bothDatesSet(const platform::TziRecord& tzi)
{
    return tzi.daylightDate.month != 0 && tzi.standardDate.month != 0;
}

// Not the negation of bothDatesSet: a record with only one date set satisfies neither, and
// FindZone then never matches it.
bool noDatesSet(const platform::TziRecord& tzi)
{
    return tzi.daylightDate.month == 0 && tzi.standardDate.month == 0;
}

// Shared first step of the DAYLIGHT parsers. S_FALSE means a well-formed value without daylight
// time, and then `value` and `daylightBias` keep what they held, so callers must tell it apart
// from S_OK before using either.
HRESULT parseDaylightParts(const QString& text, CvCompoundValue& value, int& daylightBias)
{
    if (text.isEmpty())
        return E_FAIL;
    if (text == u"FALSE")
        return S_FALSE;
    value.Parse(text);
    QString offset;
    value.GetComponent(kOffset, offset);
    // The offset is the full one in daylight time: four hours behind UTC gives 240, not -60.
    daylightBias = -ParseUtcOffset(offset);
    return S_OK;
}

QString component(const CvCompoundValue& value, int index)
{
    QString text;
    value.GetComponent(index, text);
    return text;
}

} // namespace

CTimeZoneInfo::CTimeZoneInfo(const platform::TimeZone& zone)
    : keyName(zone.keyName)
    , displayName(zone.display)
    , daylightName(zone.daylightName)
    , standardName(zone.standardName)
    , tzi(zone.tzi)
{}

bool CTimeZoneInfo::HasDaylightRules() const
{
    return bothDatesSet(tzi);
}

HRESULT CTimeZoneInfoHelper::Load()
{
    const std::vector<platform::TimeZone>& zones = platform::timeZones();
    if (zones.empty())
        return E_FAIL;
    const platform::TimeZone* current = platform::currentTimeZone();
    for (const platform::TimeZone& zone : zones) {
        auto info = std::make_unique<CTimeZoneInfo>(zone);
        // Taken before the move, since `info` is empty afterwards. The zone object itself stays
        // where it is when the array takes ownership, so m_current can point to it.
        const CTimeZoneInfo* added = info.get();
        AddZone(std::move(info));
        if (!m_current && current && zone.keyName == current->keyName) {
            m_current = added;
            m_currentDisplay = zone.display;
        }
    }
    return kAllZonesRead;
}

// Keeps m_zones in ascending order of bias, which lets FindZone stop early. A zone goes behind
// those of equal bias: adding 300 to 0, 300, 360 gives index 2. Equal zones thus keep the order in
// which they were added.
int CTimeZoneInfoHelper::AddZone(std::unique_ptr<CTimeZoneInfo> zone)
{
    int index = 0;
    while (index < m_zones.GetSize() && m_zones.GetAt(index)->tzi.bias <= zone->tzi.bias)
        ++index;
    m_zones.InsertAt(index, std::move(zone));
    return index;
}

HRESULT CTimeZoneInfoHelper::UtcToLocal(const CDateTime& utc, CDateTime& local,
                                        const CTimeZoneInfo* zone) const
{
    if ((!zone && !m_current) || !utc.IsValid())
        return E_FAIL;
    // The qualified name is needed because the member of the same name hides the free function.
    // With a null zone m_current only has to exist; the conversion itself goes by the system
    // clock, not by m_current's rules.
    const CDateTime converted =
        zone ? syncmodel::UtcToLocal(zone->tzi, utc) : LocalOnSystemClock(utc);
    if (!converted.IsValid())
        return E_FAIL;
    local = converted;
    return S_OK;
}

// Mirrors UtcToLocal; `utc` is written only on success.
HRESULT CTimeZoneInfoHelper::LocalToUtc(const CDateTime& local, CDateTime& utc,
                                        const CTimeZoneInfo* zone) const
{
    if ((!zone && !m_current) || !local.IsValid())
        return E_FAIL;
    const CDateTime converted =
        zone ? syncmodel::LocalToUtc(zone->tzi, local) : UtcOnSystemClock(local);
    if (!converted.IsValid())
        return E_FAIL;
    utc = converted;
    return S_OK;
}

HRESULT CTimeZoneInfoHelper::ConvertBetweenZones(const CDateTime& in, const CTimeZoneInfo* from,
                                                 CDateTime& out, const CTimeZoneInfo* to) const
{
    const CTimeZoneInfo* fromRules = from ? from : m_current;
    const CTimeZoneInfo* toRules = to ? to : m_current;
    // The null arguments are resolved for this comparison only. The calls below get the original
    // `from` and `to`, so that a null still selects the system clock with its history.
    if (fromRules && toRules && fromRules->tzi == toRules->tzi) {
        out = in;
        return S_FALSE;
    }
    CDateTime utc;
    const HRESULT result = LocalToUtc(in, utc, from);
    if (failed(result))
        return result;
    if (!utc.IsValid()) {
        out = in;
        return S_FALSE;
    }
    return UtcToLocal(utc, out, to);
}

// Leaves the moments in UTC. `daylightBias` may already be set when a bad start or end makes the
// result E_FAIL.
HRESULT CTimeZoneInfoHelper::ParseDaylight(const QString& text, CDateTime& start, CDateTime& end,
                                           int& daylightBias)
{
    CvCompoundValue value(kParts, true);
    const HRESULT parsed = parseDaylightParts(text, value, daylightBias);
    if (parsed != S_OK)
        return parsed;
    const QString startText = component(value, kStart);
    const QString endText = component(value, kEnd);
    ParseIsoDateTimeAsUtc(&startText, start);
    ParseIsoDateTimeAsUtc(&endText, end);
    return start.IsValid() && end.IsValid() ? S_OK : E_FAIL;
}

HRESULT CTimeZoneInfoHelper::ParseDaylightLocal(const QString& text, int standardBias,
                                                CDateTime& start, CDateTime& end, int& daylightBias)
{
    CvCompoundValue value(kParts, true);
    const HRESULT parsed = parseDaylightParts(text, value, daylightBias);
    if (parsed != S_OK)
        return parsed;
    // Brings one moment to local time. A value such as 20240310T070000Z has its Z at index 15 and
    // is shifted by the bias; with 300 it becomes 02:00. Text without the Z there is taken as
    // local already. The size test must come first, as it guards the index.
    auto localOf = [](const QString& moment, int bias, CDateTime& out) {
        if (moment.size() > 15 && moment.at(15) == u'Z') {
            ParseIsoDateTimeAsUtc(&moment, out);
            out = out.AddMinutes(-bias);
        } else {
            ParseIsoDateTime(&moment, out);
        }
    };
    // Daylight time begins while the clock is still on standard time and ends while it is on
    // daylight time, so each moment needs its own bias. With 300 and 240, 07:00Z and 06:00Z both
    // become 02:00.
    localOf(component(value, kStart), standardBias, start);
    localOf(component(value, kEnd), daylightBias, end);
    return start.IsValid() && end.IsValid() ? S_OK : E_FAIL;
}

// Compares the raw strings, so two spellings of the same rules are separate entries.
const CTimeZoneInfo* CTimeZoneInfoHelper::cached(const QString& tz, const QString& daylight) const
{
    for (const auto& entry : m_cache) {
        if (entry->tz == tz && entry->daylight == daylight)
            return entry->zone;
    }
    return nullptr;
}

// Only successful matches get here; a pair that matched nothing is searched again on each call.
void CTimeZoneInfoHelper::remember(const QString& tz, const QString& daylight,
                                   const CTimeZoneInfo* zone)
{
    auto entry = std::make_unique<CCachedTimeZoneInfo>();
    entry->tz = tz;
    entry->daylight = daylight;
    entry->zone = zone;
    m_cache.Add(std::move(entry));
}

// Searches in order of bias, so when several names contain `name` the zone with the lowest bias,
// the one farthest east, wins.
const CTimeZoneInfo* CTimeZoneInfoHelper::FindTimeZone(const QString& name, bool part) const
{
    if (name.isEmpty())
        return nullptr;
    for (int index = 0; index < m_zones.GetSize(); ++index) {
        const CTimeZoneInfo* zone = m_zones.GetAt(index);
        if (part ? zone->displayName.contains(name) : zone->displayName == name)
            return zone;
    }
    return nullptr;
}

// Tries the current zone first, then the table. An exact match ends the search; failing that, the
// zone of equal biases whose changes lie nearest is taken. The returned zone belongs to m_zones.
const CTimeZoneInfo* CTimeZoneInfoHelper::FindZone(const QString& tz, const QString& daylight)
{
    if (tz.isEmpty() || daylight.isEmpty())
        return nullptr;
    if (const CTimeZoneInfo* zone = cached(tz, daylight))
        return zone;
    const int bias = -ParseUtcOffset(tz);
    CDateTime start;
    CDateTime end;
    int daylightBias = 0;
    const HRESULT parsed = ParseDaylightLocal(daylight, bias, start, end, daylightBias);
    if (failed(parsed))
        return nullptr;
    // A value of FALSE parses as S_FALSE, which is no failure: the search goes on, but for a zone
    // without changes.
    const bool withDaylight = parsed == S_OK;
    // Whether daylight time starts before it ends within the value. It is false for a southern
    // zone whose value names the April end and the October start of one year.
    const bool forward = withDaylight && start < end;
    // Turns the whole daylight bias into the form that the zone's record uses: 240 - 300 = -60.
    const int relative = daylightBias - bias;

    const CTimeZoneInfo* candidate = nullptr;
    std::int64_t candidateStart = 0;
    std::int64_t candidateEnd = 0;
    // Returns true only for an exact match. A zone that has the right biases but other dates
    // returns false and may be kept in `candidate` instead.
    auto consider = [&](const CTimeZoneInfo& zone) {
        if (zone.tzi.bias != bias)
            return false;
        if (!withDaylight)
            return noDatesSet(zone.tzi);
        if (zone.tzi.daylightBias != relative || !bothDatesSet(zone.tzi))
            return false;
        CDateTime toDaylight;
        CDateTime toStandard;
        TransitionDate(zone.tzi.daylightDate, start.GetYear(), toDaylight);
        TransitionDate(zone.tzi.standardDate, end.GetYear(), toStandard);
        if (sameMoment(toDaylight, start) && sameMoment(toStandard, end))
            return true;
        // A near match must have its changes in the same order as the value, which keeps a
        // northern zone from standing in for a southern one.
        if (toDaylight.IsValid() && toStandard.IsValid()
            && (forward ? toDaylight < toStandard : toDaylight > toStandard)) {
            const std::int64_t startDays = daysBetween(start, toDaylight);
            const std::int64_t endDays = daysBetween(end, toStandard);
            // The start decides and the end only breaks ties: distances of 0 and 7 days beat 7 and
            // 0. Equal distances keep the earlier candidate, so the current zone, considered
            // first, wins a tie.
            if (!candidate || startDays < candidateStart
                || (startDays == candidateStart && endDays < candidateEnd)) {
                candidate = &zone;
                candidateStart = startDays;
                candidateEnd = endDays;
            }
        }
        return false;
    };

    const CTimeZoneInfo* found = nullptr;
    if (m_current && consider(*m_current))
        found = m_current;
    for (int i = 0; !found && i < m_zones.GetSize(); ++i) {
        const CTimeZoneInfo& zone = *m_zones.GetAt(i);
        // The table ascends by bias, so no later zone can match.
        if (zone.tzi.bias > bias)
            break;
        if (consider(zone))
            found = &zone;
    }
    if (!found)
        found = candidate;
    if (found)
        remember(tz, daylight, found);
    return found;
}

// Starts at the years the value itself names and moves both on by one per round. A value of FALSE
// can find a zone but has no moments to start from, so it ends in E_FAIL once `years` is at least
// 1.
HRESULT CTimeZoneInfoHelper::BuildDaylightRules(const QString& tz, const QString& daylight,
                                                int years, QStringList& out, bool adjust)
{
    const CTimeZoneInfo* zone = FindZone(tz, daylight);
    if (!zone)
        return E_FAIL;
    const int bias = -ParseUtcOffset(tz);
    if (years < 1)
        return S_FALSE;
    CDateTime start;
    CDateTime end;
    int daylightBias = 0;
    if (ParseDaylight(daylight, start, end, daylightBias) != S_OK)
        return E_FAIL;
    // Filled from the given value so that the flag, offset and names carry over; only start and
    // end change per round.
    CvCompoundValue value(kParts, true, &daylight);
    int firstYear = start.GetYear();
    int lastYear = end.GetYear();
    bool added = false;
    for (int i = 0; i < years; ++i, ++firstYear, ++lastYear) {
        CDateTime toDaylight;
        CDateTime toStandard;
        TransitionDate(zone->tzi.daylightDate, firstYear, toDaylight);
        TransitionDate(zone->tzi.standardDate, lastYear, toStandard);
        // In a southern zone the end of a year belongs to the daylight time begun the year before.
        // The start is moved back once and a round added: for 2020 and one year, the output is
        // 2019 to 2020 and 2020 to 2021. Clearing `adjust` keeps this to a single shift, as the
        // years stay one apart from then on.
        if (adjust && firstYear == lastYear && toStandard < toDaylight) {
            --firstYear;
            TransitionDate(zone->tzi.daylightDate, firstYear, toDaylight);
            ++years;
            adjust = false;
        }
        QString startText;
        QString endText;
        // The reverse of ParseDaylightLocal: the start is in standard time and the end in daylight
        // time. With biases of 300 and 240, 02:00 becomes 07:00Z and 06:00Z.
        FormatUtcDateTime(toDaylight.AddMinutes(bias), startText, false);
        FormatUtcDateTime(toStandard.AddMinutes(daylightBias), endText, false);
        value.SetComponent(kStart, startText);
        value.SetComponent(kEnd, endText);
        QString joined;
        value.Join(joined, false);
        out.append(joined);
        added = true;
    }
    return added ? S_OK : E_FAIL;
}

HRESULT CTimeZoneInfoHelper::MakeDaylightValue(const QString& tz, const QString& daylight, int year,
                                               QString& out)
{
    const CTimeZoneInfo* zone = FindZone(tz, daylight);
    if (!zone)
        return E_FAIL;
    CvCompoundValue value(kParts, true);
    int daylightBias = 0;
    if (const HRESULT parsed = parseDaylightParts(daylight, value, daylightBias); parsed != S_OK)
        return parsed;
    // Both changes are taken from the same year, so for a southern zone the start written is later
    // than the end.
    CDateTime toDaylight;
    CDateTime toStandard;
    if (failed(TransitionDate(zone->tzi.daylightDate, year, toDaylight))
        || failed(TransitionDate(zone->tzi.standardDate, year, toStandard)))
        return E_FAIL;
    const int standardBias = -ParseUtcOffset(tz);
    QString startText;
    QString endText;
    if (!FormatUtcDateTime(toDaylight.AddMinutes(standardBias), startText, false)
        || !FormatUtcDateTime(toStandard.AddMinutes(daylightBias), endText, false))
        return E_FAIL;
    value.SetComponent(kStart, startText);
    value.SetComponent(kEnd, endText);
    value.Join(out, false);
    return S_OK;
}

// Merging shifts each end on to the next value. Values of 2019-10 to 2020-04, 2020-10 to 2021-04
// and 2021-10 to 2022-04 become 2020-10 with 2020-04 and 2021-10 with 2021-04; the first value is
// removed and the last end dropped.
HRESULT ReadCalendarTimeZone(CvData& data, CvStream& stream, bool merge, bool addDefault)
{
    stream.ReadTimeZoneProperties(&data);
    bool tz = false;
    bool daylight = false;
    CvProperty* first = nullptr;
    QString rememberedEnd;
    bool merged = false;
    bool scanning = true;
    for (const auto& property : data.Properties()) {
        if (property->GetName() == u"TZ") {
            tz = true;
            continue;
        }
        if (property->GetName() != u"DAYLIGHT")
            continue;
        daylight = true;
        if (!merge || !scanning)
            continue;
        CvCompoundValue value(kParts, true, &property->GetValue());
        const QString end = component(value, kEnd);
        if (!first) {
            // The first DAYLIGHT value decides for all: if its flag is not TRUE, or its start and
            // end share the four digits of the year, nothing is merged. The loop still runs on to
            // look for TZ.
            if (component(value, kFlag) != u"TRUE"
                || component(value, kStart).left(4) == end.left(4)) {
                scanning = false;
                continue;
            }
            first = property.get();
            rememberedEnd = end;
            continue;
        }
        value.SetComponent(kEnd, rememberedEnd);
        QString joined;
        value.Join(joined, true);
        property->SetValue(joined);
        rememberedEnd = end;
        merged = true;
    }
    // Done after the loop, because removing a property would disturb the iteration. A lone value
    // that spans New Year has no successor to take its end, so it stays as it is.
    if (merged)
        data.Properties().RemoveAt(data.Properties().IndexOf(first));
    if (addDefault && tz && !daylight) {
        data.Properties().Add(std::make_unique<CvProperty>(u"DAYLIGHT"_qs, QString(), u"FALSE"_qs));
        daylight = true;
    }
    // Comes last so that the hash is updated after the values have been rewritten, removed or
    // added.
    data.UpdateHash();
    if (tz && daylight)
        return S_OK;
    return tz || daylight ? S_FALSE : E_FAIL;
}

} // namespace syncmodel
