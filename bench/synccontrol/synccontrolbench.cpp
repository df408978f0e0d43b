// The SyncML settings with 1,000 and 10,000 of what a phone sends: bookmark folders nested ten
// deep, each path made from its identifier and resolved back; and device information whose data
// stores each declare a few properties, made capability records. Time per item should stay
// about the same from one size to the other.

#include "syncml/parser/smlparser.h"

#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/setup/syncmlsetuphandler.h"

#include <benchmark/benchmark.h>

using namespace syncmodel;

namespace {

constexpr int kDepth = 10;

/// Chains of ten folders, each under the one before; below the top the names repeat in every
/// chain, as bookmark folders' names do under different parents.
void fillFolders(CSyncMLHierarchyFolders& folders, int count)
{
    folders.CreateList();
    for (int i = 1; i <= count; ++i) {
        auto folder = std::make_unique<CSyncMLFolderInfo>();
        folder->FolderUID = QString::number(i);
        const bool top = i % kDepth == 1;
        folder->FolderName = top ? u"Chain %1"_qs.arg(i / kDepth) : u"Folder %1"_qs.arg(i % kDepth);
        folder->ParentUID = top ? u"/"_qs : QString::number(i - 1);
        folders.Folders->Add(std::move(folder));
    }
}

void folderPaths(benchmark::State& state)
{
    const int count = int(state.range(0));
    CSyncMLHierarchyFolders folders;
    fillFolders(folders, count);
    for (auto _ : state) {
        int resolved = 0;
        for (int i = 1; i <= count; ++i) {
            const QString uid = QString::number(i);
            resolved += folders.ResolvePath(folders.GetPath(uid)) == uid ? 1 : 0;
        }
        if (resolved != count)
            state.SkipWithError("a path did not resolve to its folder");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

QByteArray devInfWithStores(int count)
{
    QByteArray xml = "<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD><Man>Kavrel</Man>"
                     "<Mod>K900</Mod><DevID>IMEI:1</DevID><DevTyp>phone</DevTyp>";
    static const char* const kTypes[] = {"text/x-vcard", "text/x-vcalendar", "text/vnote",
                                         "text/x-vbookmark"};
    static const char* const kVersions[] = {"2.1", "1.0", "1.1", "1.0"};
    for (int i = 0; i < count; ++i) {
        const QByteArray type = kTypes[i % 4];
        const QByteArray version = kVersions[i % 4];
        xml += "<DataStore><SourceRef>./S" + QByteArray::number(i) + "</SourceRef><Rx-Pref><CTType>"
               + type + "</CTType><VerCT>" + version + "</VerCT></Rx-Pref><Tx-Pref><CTType>" + type
               + "</CTType><VerCT>" + version + "</VerCT></Tx-Pref><CTCap><CTType>" + type
               + "</CTType><VerCT>" + version + "</VerCT>"
               + "<Property><PropName>TEL</PropName><MaxSize>40</MaxSize><PropParam><ParamName>"
                 "TYPE</ParamName><ValEnum>HOME</ValEnum><ValEnum>CELL</ValEnum></PropParam>"
                 "</Property><Property><PropName>N</PropName></Property><Property><PropName>"
                 "X-NICK</PropName></Property></CTCap><SyncCap><SyncType>1</SyncType>"
                 "</SyncCap></DataStore>";
    }
    return xml + "</DevInf>";
}

void applyDevInf(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray xml = devInfWithStores(count);
    CStreamHandler stream(CByteStream(xml.constData(), int(xml.size())));
    syncml::CSMLParser parser(&stream);
    parser.SetCodePage(syncml::kDevInfPage);
    parser.ParseStream(false, false, true);
    parser.GetTokens().PairTags({}, true);
    CSMLDeviceObject device;
    device.ParseDevInf(&parser.GetTokens(), &stream);
    if (!device.GetDataStores() || device.GetDataStores()->GetSize() != count)
        state.SkipWithError("the device information did not read whole");

    for (auto _ : state) {
        CSyncMLSetupHandler handler;
        handler.SetDevInfVersion(4);
        benchmark::DoNotOptimize(handler.ApplyDevInf(&device));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(folderPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(applyDevInf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
