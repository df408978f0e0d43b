// What the calendar pane costs for the phone's entries: a query's conversion and indexing, and
// one month laid out with its marks, half of the entries recurring for ten years: 10,000 entries
// should take at most 12 times as long as 1,000 (the "ratio" of QueryRatio and MonthMarksRatio).

#include "harvane/calendar/calendarcontainer.h"
#include "harvane/calendar/calendarhandlerthread.h"
#include "harvane/calendar/dayaction.h"
#include "harvane/widgets/monthgrid.h"
#include "phone/api/calendar.h"
#include "phone/api/conversions.h"

#include "support/inturns.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace harvane;

namespace {

const QDate kFirstDay(2027, 1, 1);
const QString kSubject = QStringLiteral("Weekly review");

/// The records that a phone with `count` entries gives: one a day from the first day on, every
/// second one recurring (daily, weekly, monthly or yearly) for ten years.
struct PhoneRecords
{
    std::vector<phone::CA_CALENDAR_ENTRY> records;
    std::vector<phone::CA_FIELD_RECORD> fields;

    explicit PhoneRecords(int count)
        : records(std::size_t(count))
        , fields(std::size_t(count))
    {
        for (int index = 0; index < count; ++index) {
            phone::CA_CALENDAR_ENTRY& record = records[std::size_t(index)];
            const QDateTime start(kFirstDay.addDays(index % 3650), QTime(9, 0), Qt::UTC);
            record.type = phone::kEntryMeeting;
            record.start = phone::toDateRecord(start);
            record.end = phone::toDateRecord(start.addSecs(3600));
            if (index % 2 == 1) {
                record.recurrenceWord = std::uint32_t(1 + index / 2 % 4) | 1 << 8;
                record.recurrence.size = 0;
                record.recurrenceEnd = phone::toDateRecord(start.addYears(10));
            }
            phone::CA_FIELD_RECORD& field = fields[std::size_t(index)];
            field.category = phone::kCategoryCalendar;
            field.subType = phone::field::kSubject;
            field.value.text = const_cast<char16_t*>(phone::wide(kSubject));
            record.fieldCount = 1;
            record.fields = &field;
        }
    }

    QList<QellDayAction*> convert() const
    {
        QList<QellDayAction*> entries;
        const phone::CA_ITEM_ID id{.temporaryId = 1};
        for (const phone::CA_CALENDAR_ENTRY& record : records)
            entries.append(QellCalendarHandlerThread::convertItem(id, record));
        return entries;
    }
};

/// A query's results converted and indexed by a container of its own.
benchsupport::TurnCase querying(const PhoneRecords& phone)
{
    return {{}, [&phone] {
                QellCalendarContainer container;
                const QList<QellDayAction*> entries = phone.convert();
                container.doCalendarQueryResults(entries);
                benchmark::DoNotOptimize(container.currentSerial());
                qDeleteAll(entries);
            }};
}

/// A phone's entries held by a container, as after its query.
struct QueriedPhone
{
    explicit QueriedPhone(int count)
        : entries(PhoneRecords(count).convert())
    {
        container.doCalendarQueryResults(entries);
    }
    ~QueriedPhone() { qDeleteAll(entries); }

    QList<QellDayAction*> entries;
    QellCalendarContainer container;
};

/// The month widget's layout asks for each day of the month whether it has entries.
benchsupport::TurnCase markingMonth(QueriedPhone& phone)
{
    return {{}, [&phone] {
                const MonthGrid grid = monthGrid(QDate(2031, 6, 1), 1);
                int marked = 0;
                for (QDate day = grid.first; day <= grid.last; day = day.addDays(1)) {
                    QList<TipLine> lines;
                    phone.container.dayTipLines(day, &lines, QStringLiteral("day"));
                    marked += lines.isEmpty() ? 0 : 1;
                }
                benchmark::DoNotOptimize(marked);
            }};
}

constexpr int kSmall = 1000;
constexpr int kLarge = 10000;

void Query(benchmark::State& state)
{
    const PhoneRecords phone(int(state.range(0)));
    benchsupport::TimeAlone(state, querying(phone));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MonthMarks(benchmark::State& state)
{
    QueriedPhone phone(int(state.range(0)));
    benchsupport::TimeAlone(state, markingMonth(phone));
}

void QueryRatio(benchmark::State& state)
{
    const PhoneRecords small(kSmall);
    const PhoneRecords large(kLarge);
    benchsupport::CompareInTurns(state, querying(small), querying(large));
}

void MonthMarksRatio(benchmark::State& state)
{
    QueriedPhone small(kSmall);
    QueriedPhone large(kLarge);
    benchsupport::CompareInTurns(state, markingMonth(small), markingMonth(large));
}

} // namespace

// Each size alone, for a profile of it; the ratios time the two sizes in turn.
BENCHMARK(Query)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthMarks)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthMarksRatio)->Iterations(15)->Unit(benchmark::kMillisecond);
