#include "sync/engines/outlook/recurrence/outlooktimezonewrapper.h"

/// Any bytes as Outlook's time-zone structure: 48 of them come back whole, and the TZ and
/// DAYLIGHT texts and biases are worked out for a few dates.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    outlook::COutlookTimeZoneWrapper zone;
    if (zone.SetBlob(bytes) != syncmodel::S_OK)
        return 0;
    QByteArray written;
    if (zone.GetBlob(written) != syncmodel::S_OK || written != bytes)
        __builtin_trap();
    QString text;
    zone.FormatBias(text);
    for (const syncmodel::CDateTime& date :
         {syncmodel::CDateTime(2008, 1, 15), syncmodel::CDateTime(2027, 7, 1, 12),
          syncmodel::CDateTime::Invalid()}) {
        zone.GetBiasForDate(date);
        zone.BuildDaylight(text, date);
    }
    return 0;
}
