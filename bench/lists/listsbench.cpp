// The filter model beside Qt's own proxy, and the views on short and long lists.

#include "corbane/filter/filtermodel.h"
#include "corbane/views/commonlistview.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include <benchmark/benchmark.h>

namespace {

enum Column { Sender, Date, Size, ColumnCount };
constexpr int kBatchSize = 100;

class Messages : public QAbstractTableModel
{
public:
    explicit Messages(int count)
    {
        // A locale with an alphabet, so that both proxies collate alike.
        QLocale::setDefault(QLocale("en_GB"));
        if (count > 0)
            append(count);
    }

    void append(int count)
    {
        beginInsertRows({}, rowCount({}), rowCount({}) + count - 1);
        for (int i = 0; i < count; ++i) {
            QString sender;
            for (int letter = 0; letter < 10; ++letter)
                sender += QChar('a' + m_random.bounded(26));
            m_rows.push_back({sender, m_now.addSecs(-m_random.bounded(10'000'000)),
                              qulonglong(m_random.bounded(8'000'000))});
        }
        endInsertRows();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    int columnCount(const QModelIndex&) const override { return ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const bool isValue = role == Qt::DisplayRole || role == SortValueRole;
        return isValue ? m_rows[index.row()][index.column()] : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        constexpr int kTypes[] = {CFilterModel::GroupingText, CFilterModel::GroupingDateTime,
                                  CFilterModel::GroupingSize};
        if (role == ColumnFlagsRole)
            return int(COLUMN_THUMBNAIL);
        return role == ColumnTypeRole ? QVariant(kTypes[section]) : QVariant();
    }

private:
    std::vector<std::array<QVariant, ColumnCount>> m_rows;
    QRandomGenerator m_random{1};
    QDateTime m_now = QDateTime::currentDateTimeUtc();
};

void sortOurs(benchmark::State& state, int column, bool grouped)
{
    Messages source(state.range());
    CFilterModel model;
    model.setSourceModel(&source);
    model.enableGrouping(grouped);
    for (auto _ : state)
        model.sort(column);
}

void sortQt(benchmark::State& state, int column)
{
    Messages source(state.range());
    for (auto _ : state) {
        QSortFilterProxyModel model;
        model.setSortRole(SortValueRole);
        model.setSortLocaleAware(true);
        model.setSourceModel(&source);
        model.sort(column);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// Each round narrows a sorted list and widens it again.
void filterOurs(benchmark::State& state, bool grouped)
{
    Messages source(state.range());
    CFilterModel model;
    model.setSourceModel(&source);
    model.enableGrouping(grouped);
    model.setFilteredColumns({Sender});
    for (auto _ : state) {
        for (const char* text : {"e", ""}) {
            model.setFilterString(text);
            model.onFilterContent();
        }
    }
}

void filterQt(benchmark::State& state)
{
    Messages source(state.range());
    QSortFilterProxyModel model;
    model.setSortLocaleAware(true);
    model.setFilterCaseSensitivity(Qt::CaseInsensitive);
    model.setSourceModel(&source);
    model.sort(Sender);
    for (auto _ : state) {
        for (const char* text : {"e", ""}) {
            model.setFilterFixedString(text);
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

void arriveInBatches(benchmark::State& state, bool grouped)
{
    for (auto _ : state) {
        Messages source(0);
        CFilterModel model;
        model.setSourceModel(&source);
        model.sort(Date);
        model.enableGrouping(grouped);
        for (int rows = 0; rows < state.range(); rows += kBatchSize)
            source.append(kBatchSize);
    }
}

void scrollPaintAndHit(benchmark::State& state, CCommonListView::ViewMode page)
{
    Messages source(state.range());
    CFilterModel model;
    model.setSourceModel(&source);
    CCommonListView list(nullptr, true);
    list.setModel(&model);
    list.onEnableGrouping(true);
    list.setCurrentIndex(page);
    list.resize(800, 600);
    list.show();
    list.grab();

    auto& view = *static_cast<QAbstractItemView*>(list.currentWidget());
    QRandomGenerator random(1);
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(random.bounded(view.verticalScrollBar()->maximum()));
        view.grab();
        benchmark::DoNotOptimize(view.indexAt({60, 300}));
    }
}

void shortAndLong(benchmark::internal::Benchmark* run)
{
    run->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(sortOurs, text, Sender, false)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortOurs, textGrouped, Sender, true)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortQt, text, Sender)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortOurs, date, Date, false)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortOurs, dateGrouped, Date, true)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortQt, date, Date)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortOurs, size, Size, false)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortOurs, sizeGrouped, Size, true)->Apply(shortAndLong);
BENCHMARK_CAPTURE(sortQt, size, Size)->Apply(shortAndLong);
BENCHMARK_CAPTURE(filterOurs, flat, false)->Apply(shortAndLong);
BENCHMARK_CAPTURE(filterOurs, grouped, true)->Apply(shortAndLong);
BENCHMARK(filterQt)->Apply(shortAndLong);
BENCHMARK_CAPTURE(arriveInBatches, flat, false)->Apply(shortAndLong);
BENCHMARK_CAPTURE(arriveInBatches, grouped, true)->Apply(shortAndLong);
BENCHMARK_CAPTURE(scrollPaintAndHit, detail, CCommonListView::ViewModeDetail)->Apply(shortAndLong);
BENCHMARK_CAPTURE(scrollPaintAndHit, thumbnails, CCommonListView::ViewModeThumbnail)
    ->Apply(shortAndLong);

} // namespace
