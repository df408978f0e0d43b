// Showing a folder in the file list, and a phone that does not answer. Besides the time, each
// benchmark reports "stall_ms": the longest time for which the GUI thread handled no event.

#include "corbane/filedialogs/phone/phonefilefoldermodel.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using Item = CFileFolderItem;

/// Measures the longest gap between two turns of the GUI thread's event loop while it lives.
class StallMonitor
{
public:
    StallMonitor()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }

    /// Up to now.
    double longestMs() const { return double(std::max(m_longest, m_clock.elapsed())); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void fill(const QTemporaryDir& folder, int count)
{
    const QStringList suffixes = {"jpg", "txt", "mp4", "vcf"};
    for (int i = 0; i < count; ++i) {
        QFile file(folder.filePath(u"file %1.%2"_qs.arg(i).arg(suffixes[i % suffixes.size()])));
        file.open(QIODevice::WriteOnly);
    }
}

QModelIndex indexOfPath(CFileFolderModel& model, const QString& path)
{
    std::optional<QPersistentModelIndex> found;
    model.findPath(path, [&](const QModelIndex& index, const QStringList&) { found = index; });
    return support::waitUntil([&] { return found.has_value(); }) ? QModelIndex(*found)
                                                                 : QModelIndex();
}

QModelIndex exploreTo(CFileFolderModel& model, const QString& path)
{
    QEventLoop loop;
    QObject::connect(&model, &CFileFolderModel::initialPathIndex, &loop, &QEventLoop::quit);
    model.startExplore(path);
    loop.exec();
    return indexOfPath(model, path);
}

/// A folder of the PC listed again and again, as the dialog shows it: in the background, the rows
/// arriving at once, sorted by the proxy and drawn by the detail view.
void listFolder(benchmark::State& state)
{
    const QTemporaryDir files;
    fill(files, int(state.range(0)));

    CFileFolderModel model(nullptr, false);
    CFileFolderProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(Item::NameColumn);
    CFileFolderListView list;
    list.setModel(&proxy);
    const QModelIndex folder = exploreTo(model, files.path());
    list.setRootIndex(proxy.mapFromSource(folder));
    list.show();

    double stall = 0;
    for (auto _ : state) {
        model.clearChildren(folder);
        const StallMonitor monitor;
        model.exploreIndex(folder, false);
        if (!support::waitUntil([&] { return model.rowCount(folder) > 0; }))
            state.SkipWithError("the folder was not listed");
        list.currentView()->repaint();
        stall = std::max(stall, monitor.longestMs());
    }
    if (proxy.rowCount(list.rootIndex()) != state.range(0))
        state.SkipWithError("rows are missing");
    state.counters["stall_ms"] = stall;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(listFolder)->Arg(2'000)->Arg(20'000)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A phone whose calls never return, while the dialog shows its folder, lists the PC meanwhile and
/// asks whether the folder still exists, which the user gives up after a while: the GUI thread
/// never waits for the phone.
void hangingPhone(benchmark::State& state)
{
    constexpr int kWaitMs = 500;
    const support::VirtualPhone phone;
    phone.putFile(R"(C:\Data\file.bin)", "x");
    const QString phonePath = R"(\\)" + phone.serial() + R"(\C:\Data)";
    const QTemporaryDir files;
    fill(files, 100);

    auto model = std::make_unique<CPhoneFileFolderModel>(nullptr, false, true, QStringList());
    const QModelIndex pcFolder = exploreTo(*model, files.path());
    const QPersistentModelIndex phoneFolder = indexOfPath(*model, phonePath);
    phone.fault({"hang"});

    double stall = 0;
    for (auto _ : state) {
        model->clearChildren(phoneFolder);
        model->clearChildren(pcFolder);
        const StallMonitor monitor;
        model->exploreIndex(phoneFolder, false);
        model->exploreIndex(pcFolder, false);
        if (!support::waitUntil([&] { return model->rowCount(pcFolder) == 100; }))
            state.SkipWithError("the PC's folder waited for the phone");

        bool answered = false;
        model->checkExists({phoneFolder}, [&](const QList<bool>&) { answered = true; });
        QTimer::singleShot(kWaitMs, [&] { model->cancelOperations(); });
        if (!support::waitUntil([&] { return !model->isOperating(); }))
            state.SkipWithError("the wait for the phone did not end");
        if (answered)
            state.SkipWithError("a phone that does not answer has answered");
        stall = std::max(stall, monitor.longestMs());
    }
    state.counters["stall_ms"] = stall;
    phone.clearFaults();
}

BENCHMARK(hangingPhone)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
