// What the launcher's dialogs cost as a phone grows. The folder tree finds a found folder's
// parent and a repeated folder by index: compare FolderTree/1000 with /10000, all in one folder
// and spread over 100 (at most 15 times each). Reading the phone's contacts into recipient
// entries: compare ContactEntries/500 with /5000 (at most 12 times).

#include "harvane/dialogs/folders/phonedirectorymodel.h"
#include "harvane/dialogs/sms/smscontactsthread.h"
#include "support/phone/virtualphone.h"

#include <QFont>

#include <benchmark/benchmark.h>

using namespace harvane;

namespace {

/// Every folder is reported twice, as a scan of its parent and a later browse would report it.
void folderTree(benchmark::State& state, int parents)
{
    const int count = int(state.range());
    QStringList parentPaths;
    for (int parent = 0; parent < parents; ++parent)
        parentPaths.append(u"\\\\C:\\Folder%1"_qs.arg(parent));
    for (auto _ : state) {
        QellPhoneDirectoryModel model(nullptr);
        model.populate();
        model.doFolderFound(u"\\\\"_qs, u"\\\\C:"_qs, {}, false);
        for (const QString& parent : parentPaths)
            model.doFolderFound(u"\\\\C:"_qs, parent, {}, false);
        for (int round = 0; round < 2; ++round) {
            for (int index = 0; index < count; ++index) {
                const QString& parent = parentPaths[index % parents];
                model.doFolderFound(parent, parent + u"\\Sub%1"_qs.arg(index), {}, false);
            }
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * count * 2);
}

void folderTreeInOneFolder(benchmark::State& state)
{
    folderTree(state, 1);
}

void folderTreeOverAHundred(benchmark::State& state)
{
    folderTree(state, 100);
}

void contactEntries(benchmark::State& state)
{
    const support::VirtualPhone device;
    device.seed(int(state.range()));
    qsizetype entries = 0;
    for (auto _ : state) {
        QellSMSContactsThread thread(nullptr, device.serial(), QFont());
        thread.start();
        thread.wait();
        entries = thread.contacts.size();
    }
    if (entries == 0)
        state.SkipWithError("no contact was read");
    state.SetItemsProcessed(state.iterations() * state.range());
}

} // namespace

BENCHMARK(folderTreeInOneFolder)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(folderTreeOverAHundred)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(contactEntries)->Arg(500)->Arg(5'000)->Iterations(3)->Unit(benchmark::kMillisecond);
