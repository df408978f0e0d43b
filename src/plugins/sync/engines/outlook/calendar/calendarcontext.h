#pragma once

// What the calendar conversions take from the engine object: the access layer, the zone table,
// the Outlook version and the calendar's property set.

#include <QString>

#include <cstdint>

namespace mapi {
class CMapiHelper;
}
namespace syncmodel {
class CTimeZoneInfoHelper;
}

namespace outlook {

class CCalendarPropertySet;

struct CalendarContext
{
    mapi::CMapiHelper* helper = nullptr;
    syncmodel::CTimeZoneInfoHelper* zones = nullptr;
    std::int16_t outlookVersion = -1;
    CCalendarPropertySet* properties = nullptr;
    /// What the run says of a series that the phone holds as its first occurrence; "%s" is its
    /// subject. Empty for the answer to a write, which the run does not name again.
    QString seriesNotRepeatedText;
};

} // namespace outlook
