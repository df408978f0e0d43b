/*
 * Times how long calendar entries take to be collected for a newly shown month or week, with 500
 * and 5,000 entries in the model. The entries are made and handed to the model before the timed
 * loop, which then moves the date forward and runs a new collector for each range.
 */
#include "almery/model/calendarmodel.h"
#include "almery/model/layout/eventcollector.h"
#include "almery/model/layout/monthmodel.h"
#include "almery/model/layout/weekmodel.h"

#include <benchmark/benchmark.h>

namespace {

// Six weeks of seven days, matching the 6 by 7 grid that nextMonth() fills.
constexpr int kDaysShown = 42;
constexpr int kMonthLimit = 10;
constexpr int kWeekLimit = 20;

/// `count` entries around today, a fifth of them repeating since ten years ago by each rule.
QList<CCalendarItem> entries(int count)
{
    const QDate today = QDate::currentDate();
    QList<CCalendarItem> list;
    for (int i = 0; i < count; ++i) {
        CCalendarItem item;
        item.setType(i % 7 == 0 ? CCalendarItem::Memo : CCalendarItem::Meeting);
        item.setSubject(QStringLiteral("Entry %1").arg(i));
        item.setItemNumber(i + 1);
        // Low byte first, so entry 300 gets 44 and 1; the ids stay distinct up to 65,536 entries.
        const uchar uid[] = {uchar(i), uchar(i >> 8)};
        item.setUid(2, uid);
        const bool repeating = i % 5 == 0;
        // Single entries spread from 730 days before today to 729 after.
        const QDate day =
            repeating ? today.addYears(-10).addDays(i % 365) : today.addDays(i % 1460 - 730);
        // Starts fall between 8:00 and 17:45 and last 60 to 120 minutes, so no entry crosses
        // midnight. Entry 13 starts at 11:15.
        const QDateTime start(day, QTime(8 + i % 10, (i % 4) * 15));
        item.setStartDateTime(start);
        item.setEndDateTime(start.addSecs(3600 + (i % 3) * 1800));
        if (repeating) {
            const std::uint32_t type = std::uint32_t(1 + (i / 5) % 4);
            // Type 2 also names its weekday, Monday being bit 0: a Wednesday start gives 4, which
            // is shifted to bit 18 below.
            const std::uint32_t weekdays = type == 2 ? 1u << (day.dayOfWeek() - 1) : 0;
            item.setRecurrence(type | 1u << 8 | weekdays << 16);
            // The interval changes only after all four types have had a turn, so each type occurs
            // with intervals 1, 2 and 3.
            item.setInterval(1 + (i / 20) % 3);
        }
        list.append(item);
    }
    return list;
}

void collect(CGraphicModel& model, QDate first, int days, int limit, bool busyOnly)
{
    QMap<int, QList<CDefaultCalendarItem>> byDay;
    QMap<int, bool> busy;
    const QDateTime from(first, QTime(0, 0));
    CEventCollector collector(from, from.addDays(days - 1), limit, &model, &byDay, &busy, nullptr,
                              busyOnly);
    collector.start();
    // The collector was given pointers to the local maps, so it must finish before they are read
    // below and destroyed.
    collector.wait();
    benchmark::DoNotOptimize(byDay.size() + busy.size());
}

/// What turning to the next month costs: the month view's entries and the mini month's flags.
void nextMonth(benchmark::State& state)
{
    CCalendarModel items;
    items.takeReadEntries(entries(int(state.range())));
    CMonthModel model(&items);
    QDate month = QDate::currentDate();
    for (auto _ : state) {
        month = month.addMonths(1);
        CDateGrid grid(6, 7);
        model.fillMonthGrid(&grid, month);
        collect(model, grid.dateAt(0, 0), kDaysShown, kMonthLimit, false);
        // The second pass covers the same days with a limit of one and the busy-only flag set.
        collect(model, grid.dateAt(0, 0), kDaysShown, 1, true);
    }
}

void nextWeek(benchmark::State& state)
{
    CCalendarModel items;
    items.takeReadEntries(entries(int(state.range())));
    CWeekModel model(&items);
    QDate week = QDate::currentDate();
    for (auto _ : state) {
        week = week.addDays(7);
        collect(model, week, 7, kWeekLimit, false);
    }
}

// The fixed count makes both sizes turn through the same twelve months.
BENCHMARK(nextMonth)->Arg(500)->Arg(5'000)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(nextWeek)->Arg(500)->Arg(5'000)->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace
