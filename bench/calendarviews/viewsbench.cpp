#include "almery/model/calendarmodel.h"
#include "almery/model/layout/monthmodel.h"
#include "almery/model/layout/weekmodel.h"
#include "almery/views/monthview.h"
#include "almery/views/weekview.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

/// `count` entries over four years around today, a fifth of them repeating since ten years ago.
QList<CCalendarItem> entries(int count)
{
    const QDate today = QDate::currentDate();
    QList<CCalendarItem> list;
    for (int i = 0; i < count; ++i) {
        CCalendarItem item;
        item.setType(i % 7 == 0 ? CCalendarItem::Memo : CCalendarItem::Meeting);
        item.setSubject(QStringLiteral("Entry %1").arg(i));
        const uchar uid[] = {uchar(i), uchar(i >> 8), 7};
        item.setUid(3, uid);
        const bool repeating = i % 5 == 0;
        const QDate day =
            repeating ? today.addYears(-10).addDays(i % 365) : today.addDays(i % 1460 - 730);
        const QDateTime start(day, QTime(8 + i % 10, (i % 4) * 15));
        item.setStartDateTime(start);
        item.setEndDateTime(start.addSecs(3600 + (i % 3) * 1800));
        if (repeating) {
            const std::uint32_t type = std::uint32_t(1 + (i / 5) % 4);
            const std::uint32_t weekdays = type == 2 ? 1u << (day.dayOfWeek() - 1) : 0;
            item.setRecurrence(type | 1u << 8 | weekdays << 16);
            item.setInterval(1);
        }
        list.append(item);
    }
    return list;
}

/// Sleeps until the collection has ended and the entries are placed; a timed processEvents would
/// spin and take a core from the collector.
void settle(const CGenericView& view)
{
    while (view.isBusy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

/// A page of the kind over the entries, shown at the size of a workspace page.
template<typename View, typename Layout>
struct Page
{
    explicit Page(int count)
    {
        items.takeReadEntries(entries(count));
        view.resize(900, 640);
        view.show();
        view.doActivated(GraphicViews(view.viewType()));
        view.setModel(&layout);
        settle(view);
    }

    CCalendarModel items;
    Layout layout{&items};
    View view{nullptr};
};

/// Turning to the next month: the collection of six weeks and the placing of their entries.
void nextMonth(benchmark::State& state)
{
    Page<CMonthView, CMonthModel> page(int(state.range()));
    QDate month = QDate::currentDate();
    for (auto _ : state) {
        month = month.addMonths(1);
        page.view.doDateChanged(QDate(month.year(), month.month(), 1));
        settle(page.view);
    }
    state.counters["entries"] = double(page.view.mainScene()->items().size());
}

/// Turning to the next week of the week view.
void nextWeek(benchmark::State& state)
{
    Page<CWeekView, CWeekModel> page(int(state.range()));
    for (auto _ : state) {
        page.view.doScrollView(false);
        settle(page.view);
    }
}

BENCHMARK(nextMonth)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(nextWeek)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
