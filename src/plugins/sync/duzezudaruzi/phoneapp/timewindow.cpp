#include "timewindow.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/repeat.h"

#include <QStringList>

#include <algorithm>

namespace duzezudaruzi {
namespace {

constexpr std::int16_t kToDos = 3;
constexpr std::int16_t kEmail = 6;
constexpr std::int16_t kNotes = 7;

/// The window's edges as local date-time texts, which the record's dates are compared with as
/// texts. A window without a start unit has no start; one without an end unit runs to the open
/// end.
struct Window
{
    QString start;
    QString end;

    bool isBefore(const QString& date) const { return !start.isEmpty() && date < start; }
    bool isAfter(const QString& date) const { return date > end; }
};

/// The limit of one edge; empty for an edge without a unit.
QString limitText(const syncmodel::CDateTime& today, std::int16_t count, std::int16_t unit,
                  bool start)
{
    if (unit == 0)
        return {};
    syncmodel::CDateTime limit(100, 1, 1);
    syncmodel::ComputeDateWindowLimit(limit, today, count, unit, start);
    return syncmodel::FormatLocalDateTimeText(limit, true);
}

Window windowOf(std::int16_t dataType, const syncmodel::CSynchSetup& setup)
{
    syncmodel::CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    const syncmodel::CDateTime today = now.GetDate();
    Window window{
        limitText(today, setup.GetStartCount(dataType), setup.GetStartUnit(dataType), true),
        limitText(today, setup.GetEndCount(dataType), setup.GetEndUnit(dataType), false)};
    if (window.end.isEmpty())
        window.end = QString::fromLatin1(syncmodel::kOpenEndDate);
    return window;
}

QString firstValue(const syncmodel::CEntry& entry, const QString& name)
{
    const syncmodel::CvProperty* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

/// The dates that place a calendar record: a repeating one by its start and its last
/// occurrence, any other by its start and its end (the due date of a to-do).
QStringList placingDates(const syncmodel::CEntry& entry, std::int16_t dataType)
{
    const QString start = firstValue(entry, u"DTSTART"_qs);
    const QString end = firstValue(entry, dataType == kToDos ? u"DUE"_qs : u"DTEND"_qs);
    const QString rule = firstValue(entry, u"RRULE"_qs);
    const QString first = start.isEmpty() ? end : start;
    if (!rule.isEmpty() && !first.isEmpty()) {
        syncmodel::CvRepeat repeat;
        repeat.Parse(rule);
        return {first, repeat.GetEndDate(first)};
    }
    QStringList dates;
    for (const QString& date : {start, end}) {
        if (!date.isEmpty())
            dates << date;
    }
    return dates;
}

/// Before the window when every date is, after it when every date is.
WindowPlace placeOf(const QStringList& dates, const Window& window)
{
    if (dates.isEmpty())
        return kInsideWindow;
    if (std::ranges::all_of(dates, [&](const QString& date) { return window.isBefore(date); }))
        return kBeforeWindow;
    if (std::ranges::all_of(dates, [&](const QString& date) { return window.isAfter(date); }))
        return kAfterWindow;
    return kInsideWindow;
}

} // namespace

WindowPlace CheckTimeWindow(const syncmodel::CEntry& entry, std::int16_t dataType,
                            const syncmodel::CSynchSetup& setup)
{
    if (dataType >= 0 && dataType <= kToDos)
        return placeOf(placingDates(entry, dataType), windowOf(dataType, setup));
    if (dataType != kEmail && dataType != kNotes)
        return kInsideWindow;
    const QString date = firstValue(entry, u"DATE"_qs);
    return placeOf(date.isEmpty() ? QStringList() : QStringList{date}, windowOf(dataType, setup));
}

} // namespace duzezudaruzi
