/*
 * Times work on the files of a virtual phone: synchronizing a folder pair after changes, listing
 * pictures, and copying files into folders that are already filled or that fill up on the way.
 * Each case prepares its files before the timed loop, often by writing straight into the PC
 * directory that stands for the phone's memory. The folder and image interfaces are C-style, so
 * what is opened or initialized has to be closed in the opposite order, while the copying cases go
 * through a FileSession.
 */
#include "phone/api/conversions.h"
#include "phone/api/foldersync.h"
#include "phone/api/imageexchange.h"
#include "phone/filesession.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace phone;

namespace {

constexpr int kFilesPerFolder = 100;

/// `count` small files in folders of a hundred, below `folder`.
void makeFiles(const QString& folder, int count, const QString& suffix)
{
    // The number runs on across the folders: file 250 is f2/file250, filled with the letter at 250
    // % 26 = 16, a q. No folder is made here, so writeFile has to make them.
    for (int index = 0; index < count; ++index) {
        const QString path =
            u"%1/f%2/file%3.%4"_qs.arg(folder).arg(index / kFilesPerFolder).arg(index).arg(suffix);
        support::writeFile(path, QByteArray(512, char('a' + index % 26)));
    }
}

// A temporary folder on the PC paired with E:\Sync on the phone, with everything opened in the
// constructor and held until the destructor. The phone has to outlive the pair.
class FolderPair
{
public:
    explicit FolderPair(const support::VirtualPhone& device)
    {
        FSyncAPI_Initialize(kFolderSyncApiVersion);
        DAOpenFolderSync(0, &m_session);
        // Putting a file there creates the folder on the phone, and removing the file leaves the
        // folder empty for the first run.
        device.putFile(u"E:\\Sync\\.made"_qs, "");
        QFile::remove(device.pcPath(u"E:\\Sync\\.made"_qs));
        FolderSyncItemCreate(m_session, kFolderSyncPcItem, nullptr, wide(pcFolder()), &m_pc);
        FolderSyncItemCreate(m_session, kFolderSyncPhoneItem, device.wideSerial(), u"E:\\Sync",
                             &m_phone);
    }
    // The items close before their session and the session before the interface ends. The
    // temporary folder is a member, so it is deleted only after this body has run.
    ~FolderPair()
    {
        FolderSyncItemClose(m_pc);
        FolderSyncItemClose(m_phone);
        DACloseFolderSync(m_session);
        FSyncAPI_Terminate();
    }

    QString pcFolder() const { return m_folder.path(); }

    FolderSyncStatistics run() const
    {
        FolderSyncStatistics statistics;
        if (FolderSyncSynchronize(m_session, m_pc, m_phone, kFolderSyncTwoWay, 0, &statistics)
            != SARV_OK)
            std::abort();
        return statistics;
    }

private:
    QTemporaryDir m_folder;
    FolderSyncHandle m_session = nullptr;
    FolderSyncItemHandle m_pc = nullptr;
    FolderSyncItemHandle m_phone = nullptr;
};

/// A run after which both folders are equal again: every file that changed is copied, once.
void folderSyncAfterChanges(benchmark::State& state)
{
    const support::VirtualPhone device;
    const FolderPair pair(device);
    makeFiles(pair.pcFolder(), int(state.range()), u"txt"_qs);
    // The first run, outside the time, brings all files to the phone, so that the timed runs meet
    // only the changes.
    pair.run();
    std::uint32_t copied = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A tenth of the files change on the PC.
        for (int index = 0; index < state.range(); index += 10) {
            // The size differs from the first 512 bytes and from the round before: 600, then 601,
            // then 602. With 1,000 files the step of ten rewrites files 0, 10 and so on to 990, a
            // hundred in all.
            support::writeFile(u"%1/f%2/file%3.txt"_qs.arg(pair.pcFolder())
                                   .arg(index / kFilesPerFolder)
                                   .arg(index),
                               QByteArray(600 + round, 'z'));
        }
        ++round;
        state.ResumeTiming();
        copied += pair.run().files.modified;
    }
    // Counts all files of the pair, changed or not, while the counter below gives the copies per
    // run, 100 for 1,000 files.
    state.SetItemsProcessed(state.iterations() * state.range());
    state.counters["copied"] = double(copied) / double(state.iterations());
}

/// Listing the new pictures of a phone, none of which was fetched before.
void listNewImages(benchmark::State& state)
{
    const support::VirtualPhone device;
    device.putFile(u"E:\\Images\\.made"_qs, "");
    makeFiles(device.pcPath(u"E:\\Images"_qs), int(state.range()), u"jpg"_qs);
    QTemporaryDir scratch;
    // The filter keeps only a pointer into this string, so it has to live through all the
    // searches. The scratch folder is new, so no log exists at this path when the case starts.
    const std::u16string log = (scratch.path() + u"/TransferLog.xml"_qs).toStdU16String();
    IEAPI_Initialize(kImageExchangeApiVersion);
    IEHandle handle = nullptr;
    std::uint32_t media = kMediaAny;
    DAOpenIE(device.wideSerial(), &media, device.wideSerial(), &handle, 0);
    IEFindFilter filter;
    filter.transferLog = log.c_str();
    filter.extensions = u"jpeg:jpg";
    std::int64_t listed = 0;
    for (auto _ : state) {
        IEFindHandle find = nullptr;
        IEFindFileBegin(handle, kImageExchangeWholePhone, &filter, &find);
        IEFileInfo file;
        while (IEFindFileNext(find, &file) == SARV_OK) {
            ++listed;
            // Each record is given back while its search is still open, before the next one is
            // fetched into the same structure.
            IEFreeIEFileInfoStructure(find, &file);
        }
        IEFindFileEnd(&find);
    }
    DACloseIE(handle);
    IEAPI_Terminate();
    state.SetItemsProcessed(listed);
}

/// Copying files one by one, in folders of a hundred, into a memory of limited capacity that
/// holds as many already.
void copyIntoLimitedMemory(benchmark::State& state)
{
    const support::VirtualPhone device;
    device.set({u"capacity"_qs, u"E"_qs, u"1000000000"_qs});
    makeFiles(device.pcPath(u"E:"_qs), int(state.range()), u"old"_qs);
    QTemporaryDir pc;
    makeFiles(pc.path(), int(state.range()), u"txt"_qs);
    // Sources and targets are worked out beforehand, so that the loop times copying alone. Folder
    // f3 of the PC goes to E:\f3, where file300.old already lies beside the coming file300.txt.
    std::vector<std::pair<QString, PhonePath>> copies;
    for (int folder = 0; folder * kFilesPerFolder < state.range(); ++folder) {
        const QDir files(u"%1/f%2"_qs.arg(pc.path()).arg(folder));
        for (const QString& name : files.entryList(QDir::Files))
            copies.emplace_back(files.filePath(name), PhonePath(u"E:\\f%1"_qs.arg(folder)));
    }
    const auto session = FileSession::open(device.serial());
    for (auto _ : state) {
        for (const auto& [source, target] : copies) {
            if (session->copyToPhone(source, target, Overwrite::Yes) != SARV_OK)
                std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}

/// Copying files one by one into one folder, each new there, so that each name is compared with
/// all those before it.
void copyIntoOneFolder(benchmark::State& state)
{
    const support::VirtualPhone device;
    device.putFile(u"E:\\Flat\\.made"_qs, "");
    QTemporaryDir pc;
    for (int index = 0; index < state.range(); ++index)
        support::writeFile(u"%1/File%2.txt"_qs.arg(pc.path()).arg(index), QByteArray(64, 'f'));
    const QStringList names = QDir(pc.path()).entryList(QDir::Files);
    const auto session = FileSession::open(device.serial());
    for (auto _ : state) {
        for (const QString& name : names) {
            // Overwrite::No fits because every name is new to the folder. With one iteration this
            // holds; a second would find all the names taken.
            if (session->copyToPhone(pc.filePath(name), PhonePath(u"E:\\Flat"_qs), Overwrite::No)
                != SARV_OK)
                std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}

BENCHMARK(folderSyncAfterChanges)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(copyIntoLimitedMemory)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Comparing each new name with the earlier ones makes 499,500 comparisons for 1,000 files and
// 49,995,000 for 10,000, so ten times the files mean about a hundred times the comparisons.
BENCHMARK(copyIntoOneFolder)->Arg(1'000)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(listNewImages)->Arg(1'000)->Arg(10'000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
