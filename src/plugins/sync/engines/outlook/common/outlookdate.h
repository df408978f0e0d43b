#pragma once

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/results.h"

namespace syncmodel {
class CTimeZoneInfoHelper;
}

namespace outlook {

/// 1601-01-01 00:00 to 4501-01-01 00:00, the dates Outlook keeps.
bool IsValidOutlookDate(const syncmodel::CDateTime& date);

/// A day that Outlook holds as the PC's midnight in UTC (an all-day item's start and end, a
/// contact's birthday), on the PC's clock. Outlook reckons that midnight by the zone's rules of
/// the day's own year, and so does this reading. A midnight reckoned by the zone's rules of today,
/// as a profile may hold a day of a past year whose summer time those rules place otherwise,
/// reads as its day as well: 1961-02-27T13:00Z is 28 February in Sydney, as 14:00Z is.
/// 0, or E_FAIL where the time does not convert.
syncmodel::HRESULT StoredDayOnPcClock(const syncmodel::CTimeZoneInfoHelper& zones,
                                      const syncmodel::CDateTime& utc, syncmodel::CDateTime& local);

} // namespace outlook
