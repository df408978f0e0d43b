#include "timewindow.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"

namespace duzezudaruzi {
namespace {

constexpr std::int16_t kEmail = 6;
constexpr std::int16_t kNotes = 7;

/// The limit of one edge as a local date-time text; empty for an edge without a unit.
QString limitText(const syncmodel::CDateTime& today, std::int16_t count, std::int16_t unit,
                  bool start)
{
    if (unit == 0)
        return {};
    syncmodel::CDateTime limit(100, 1, 1);
    syncmodel::ComputeDateWindowLimit(limit, today, count, unit, start);
    return syncmodel::FormatLocalDateTimeText(limit, true);
}

} // namespace

WindowPlace CheckTimeWindow(const syncmodel::CEntry& entry, std::int16_t dataType,
                            const syncmodel::CSynchSetup& setup)
{
    if (dataType != kEmail && dataType != kNotes)
        return kInsideWindow;
    const syncmodel::CvProperty* date = entry.GetData()->Find(u"DATE"_qs);
    if (!date || date->GetValue().isEmpty())
        return kInsideWindow;

    syncmodel::CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    const syncmodel::CDateTime today = now.GetDate();
    const QString start =
        limitText(today, setup.GetStartCount(dataType), setup.GetStartUnit(dataType), true);
    QString end = limitText(today, setup.GetEndCount(dataType), setup.GetEndUnit(dataType), false);
    if (end.isEmpty())
        end = QString::fromLatin1(syncmodel::kOpenEndDate);

    const QString& value = date->GetValue();
    if (!start.isEmpty() && value < start)
        return kBeforeWindow;
    if (value > end)
        return kAfterWindow;
    return kInsideWindow;
}

} // namespace duzezudaruzi
