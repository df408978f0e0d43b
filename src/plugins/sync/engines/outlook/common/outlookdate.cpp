#include "outlookdate.h"

#include "syncmodel/datetime/timezoneinfo.h"

namespace outlook {

using syncmodel::CDateTime;

bool IsValidOutlookDate(const CDateTime& date)
{
    return date.IsValid() && CDateTime(1601, 1, 1) <= date && date <= CDateTime(4501, 1, 1);
}

syncmodel::HRESULT StoredDayOnPcClock(const syncmodel::CTimeZoneInfoHelper& zones,
                                      const CDateTime& utc, CDateTime& local)
{
    const syncmodel::HRESULT result = zones.UtcToLocal(utc, local, nullptr);
    if (result < 0 || !local.IsValid() || local == local.GetDate())
        return result;
    CDateTime byToday;
    if (zones.UtcToLocal(utc, byToday, zones.GetCurrentZone()) >= 0 && byToday.IsValid()
        && byToday == byToday.GetDate())
        local = byToday;
    return result;
}

} // namespace outlook
