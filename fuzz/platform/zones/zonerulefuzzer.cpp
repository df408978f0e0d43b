// Zone files and POSIX zone rules: any bytes are read or refused, and a rule that is read gives a
// zone whose changes name a real month, week, day and time of day.

#include "platform/zones/zonerule.h"

#include <cstdint>
#include <cstdlib>

namespace {

/// A change of a week keeps its time, up to a week before or after its day; a dated one lies
/// within its day.
void requireRealMoment(const platform::SystemTime& moment)
{
    const bool everyYear = moment.year == 0;
    const int earliestHour = everyYear ? -168 : 0;
    const int latestHour = everyYear ? 167 : 23;
    if (moment.month < 1 || moment.month > 12 || moment.dayOfWeek > 6 || moment.day < 1
        || moment.day > (everyYear ? 5 : 31) || moment.hour < earliestHour
        || moment.hour > latestHour || moment.minute > 59 || moment.second > 59
        || moment.milliseconds != 0)
        std::abort();
}

void requireSound(const platform::ZoneRule& rule)
{
    const platform::TimeZone zone = platform::timeZoneOf(u"Fuzz/Zone"_qs, rule);
    if (!zone.display.endsWith(u" Fuzz/Zone"_qs) || zone.standardName.isEmpty()
        || zone.tzi.standardBias != 0)
        std::abort();
    if (!zone.hasDaylightTime()) {
        if (zone.tzi.standardDate != platform::SystemTime() || zone.tzi.daylightBias != 0)
            std::abort();
        return;
    }
    requireRealMoment(zone.tzi.daylightDate);
    requireRealMoment(zone.tzi.standardDate);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto rule = platform::parseZoneRule(bytes))
        requireSound(*rule);
    if (const auto text = platform::zoneFileRule(bytes)) {
        if (const auto rule = platform::parseZoneRule(*text))
            requireSound(*rule);
    }
    return 0;
}
