// Showing a folder in the file list. The CPU time is the GUI thread's share of the real time.

#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"

#include <QAbstractItemView>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void fill(const QTemporaryDir& folder, int count)
{
    const QStringList suffixes = {"jpg", "txt", "mp4", "vcf"};
    for (int i = 0; i < count; ++i) {
        QFile file(folder.filePath(u"file %1.%2"_qs.arg(i).arg(suffixes[i % suffixes.size()])));
        file.open(QIODevice::WriteOnly);
    }
}

QModelIndex exploreTo(CFileFolderModel& model, const QString& path)
{
    QEventLoop loop;
    QObject::connect(&model, &CFileFolderModel::initialPathIndex, &loop, &QEventLoop::quit);
    model.startExplore(path);
    loop.exec();
    return model.indexForPath(path);
}

void listFolder(benchmark::State& state)
{
    const QTemporaryDir files;
    fill(files, int(state.range(0)));

    CFileFolderModel model(nullptr, false);
    CFileFolderProxyModel proxy;
    proxy.setSourceModel(&model);
    CFileFolderListView list;
    list.setModel(&proxy);
    const QModelIndex folder = exploreTo(model, files.path());
    list.setRootIndex(proxy.mapFromSource(folder));
    list.show();

    for (auto _ : state) {
        model.clearChildren(folder);
        model.waitForExplore(folder);
        list.currentView()->doItemsLayout();
        benchmark::DoNotOptimize(list.grab());
    }
    if (proxy.rowCount(list.rootIndex()) != state.range(0))
        state.SkipWithError("rows are missing");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(listFolder)->Arg(2'000)->Arg(20'000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
