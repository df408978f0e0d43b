/*
 * Checks how videos are found, timed, listed and ordered. Scans and duration passes run on threads
 * of their own and report by events to an EventLog, whose fields the tests read once waitUntil()
 * returns. Their lengths are also kept in a cache file, which several tests write first to steer
 * what a later pass or refresh finds. Tests of the merged list put files on the PC and a virtual
 * phone, and must call refreshCollection() before they look an item up. The Ordering tests need
 * none of this and work on bare FileItem values.
 */
#include "flickwell/core/base/formats.h"
#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/extractdurationthread.h"
#include "flickwell/core/collection/ordering.h"
#include "flickwell/core/collection/scanthread.h"
#include "flickwell/fixtures/corefixture.h"
#include "phone/filesession.h"
#include "support/files.h"
#include "support/media.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/wait.h"

#include <QDir>

#include <thread>

using namespace flickwell;
using support::waitUntil;

namespace {

// Collects the reports of a scan or duration pass. Qt hands posted events over in the thread where
// the receiver lives, so the fields need no lock, but nothing arrives until that thread handles
// its events.
class EventLog : public QObject
{
public:
    // Keyed by file name without its folder. A multimap keeps a file reported twice as two
    // entries, which a plain map would hide.
    QMultiMap<QString, int> durations;
    bool finished = false;
    // Called after each recorded video. The empty default lets customEvent() call it unchecked, as
    // calling a std::function without a target throws.
    std::function<void()> afterVideo = [] {};

private:
    void customEvent(QEvent* event) override
    {
        // The cast is unchecked: nothing but a QScanFileEvent may be sent here as a custom event.
        const auto& report = static_cast<QScanFileEvent&>(*event);
        // The end comes in two forms, as an event type of its own or as a report whose value is
        // kEnd. The flag is set anew by every event, so a video reported after the end would turn
        // it back to false.
        finished = event->type() == QScanFileEvent::ScanCompleted
                   || report.value() == QScanFileEvent::kEnd;
        if (finished)
            return;
        durations.insert(QFileInfo(report.text()).fileName(), report.value());
        afterVideo();
    }
};

using Collection = CoreFixture;

} // namespace

// The tree mixes videos with what a scan must pass over: an empty file, a text file and links that
// lead to files already seen.
TEST_F(Collection, ScanListsEachVideoOnce)
{
    const QByteArray clip = support::readFile(support::makeClip("clip.avi", {.seconds = 2.5}));
    // The name has characters that XML reserves and a suffix in capitals, so it tests both the
    // cache's escaping and the match of suffixes.
    const QString tree = QFileInfo(support::writeFile("tree/a|b & <c>.AVI", clip)).path();
    support::writeFile("tree/deep/film.mp4",
                       support::readFile(support::makeClip("film.mp4", {.seconds = 3.5})));
    support::writeFile("tree/deep/empty.mp4", "");
    support::writeFile("tree/deep/corrupt.mov", "nonsense");
    support::writeFile("tree/notes.txt", "text");
    // The first link leads back to the root and makes a cycle, the second gives film.mp4 another
    // name. Following either would list videos again.
    QFile::link(tree, tree + "/deep/loop");
    QFile::link(tree + "/deep/film.mp4", tree + "/link.mp4");

    EventLog log;
    (new CScanThread(&log, tree))->start();
    ASSERT_TRUE(waitUntil([&] { return log.finished; }));
    // Lengths are cut to whole seconds: 2.5 gives 2 and 3.5 gives 3. An unreadable video is still
    // listed, with 0, while the empty one is not.
    const QMultiMap<QString, int> expected{
        {"a|b & <c>.AVI", 2}, {"film.mp4", 3}, {"corrupt.mov", 0}};
    EXPECT_EQ(log.durations, expected);
    EXPECT_TRUE(errors.isEmpty());
    // Another XML parser reads both caches. A raw "&" or "<" from the first file's name would make
    // it exit with an error.
    for (const QString& cache :
         {FileManager::scannedFilesCachePath(), FileManager::myCollectionCachePath()})
        EXPECT_EQ(
            support::runPython("import sys, xml.dom.minidom as d; d.parse(sys.argv[1])", {cache})
                .exitCode,
            0);

    // Reloading checks the stored results against the disk: of the three listed, the removed one
    // goes and two stay.
    QFile::remove(tree + "/deep/corrupt.mov");
    files.loadAppSettings(/*reloadScanResults=*/true);
    ASSERT_EQ(files.scanResults().size(), 2);
    EXPECT_EQ(files.scanResults().first()->text(ViewKind::Scan).mid(0, 2),
              QStringList({"a|b & <c>", "00:00:02"}));
}

TEST_F(Collection, AStoppedScanFallsSilentAndThePreviousResultsReturn)
{
    // clearScanResults() sets this result aside, for restoreScanResults() to bring back below.
    const FileItem earlier = recordOf(support::writeFile("earlier.avi", "x"));
    files.addScanResult(earlier);
    files.clearScanResults();
    QString tree;
    // Enough files that many are still to come when the first report stops the scan.
    for (int number = 0; number < 50; ++number)
        tree = QFileInfo(support::writeFile(u"tree/%1.avi"_qs.arg(number), "x")).path();

    EventLog log;
    auto* scan = new CScanThread(&log, tree);
    // Set before start(), so that the very first report stops the scan. Reports that the thread
    // has already sent by then must not reach the log either.
    log.afterVideo = [&] { scan->softTerminate(); };
    scan->start();
    ASSERT_TRUE(waitUntil([&] { return scan->isFinished() && !log.durations.isEmpty(); }));
    // Hands over what may still be queued. Without it, a late report would come after the counts
    // below and go unnoticed.
    support::processPendingEvents();
    EXPECT_EQ(log.durations.size(), 1);
    EXPECT_FALSE(log.finished);

    files.restoreScanResults();
    ASSERT_EQ(files.scanResults().size(), 1);
    // Removing the result also takes it out of what a restore brings back, so the second restore
    // yields nothing.
    files.removeScanResult(earlier.uuid());
    files.restoreScanResults();
    EXPECT_TRUE(files.scanResults().isEmpty());
}

TEST_F(Collection, DurationsComeFromTheCacheWhileTheFileIsUnchanged)
{
    // Its content is no video, so the 42 seconds can come only from the cache.
    const QString known = collectionFile("known.mp4", "no video at all");
    const QString changed = collectionFile(
        "changed.mp4", support::readFile(support::makeClip("c.mp4", {.seconds = 2.5})));
    // An entry without a stamp is believed. The stamp "1@1" does not fit the file, so its 7 is
    // dropped and the clip is read, 2.5 seconds giving 2.
    FileManager::saveMyCollectionScanResults({{known, 42}, {changed, 7, "1@1"}},
                                             /*overwrite=*/true);
    refreshCollection();

    EventLog log;
    const QPointer<ExtractDurationThread> pass = new ExtractDurationThread(&log);
    pass->start();
    // The pass deletes itself when it is done, which turns the QPointer null.
    ASSERT_TRUE(waitUntil([&] { return log.finished && !pass; }));
    EXPECT_EQ(log.durations, (QMultiMap<QString, int>{{"known.mp4", 42}, {"changed.mp4", 2}}));

    // The same size and time, but nothing that the engine could read.
    QFile file(changed);
    // Taken before the content is replaced, as writing changes the time. The time is put back
    // afterwards through ReadWrite, since WriteOnly alone would empty the file.
    const QDateTime modified = file.fileTime(QFile::FileModificationTime);
    support::writeFile(changed, QByteArray(file.size(), 'x'));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)
                && file.setFileTime(modified, QFile::FileModificationTime));
    // The file can no longer be read as a video, so the 2 must be what the pass stored.
    EXPECT_EQ(DurationStore().durationOf(changed), 2);
}

TEST_F(Collection, PhoneAndPcFilesOfOneNameAndSizeAreOneVideo)
{
    connectPhone();
    phone->putFile(R"(E:\Videos\clip.mp4)", "1234");
    phone->putFile(R"(E:\Videos\other.mp4)", "1234");
    collectionFile("CLIP.mp4", "1234");
    collectionFile("other.mp4", "12345");
    refreshCollection();

    // Four files make three entries. The clips agree in name, whatever the case, and in size; the
    // others share a name but have 4 and 5 bytes, so they stay apart.
    EXPECT_EQ(files.myCollectionItems().size(), 3);
    EXPECT_EQ(collectionItem("CLIP.mp4")->location(), Location::Both);
    EXPECT_EQ(collectionItem("other.mp4")->location(), Location::PhoneOnly);
    // Nothing reads the length of a video on the phone, so it has none to show.
    EXPECT_EQ(collectionItem("other.mp4")->text(ViewKind::Collection).at(1), "");
}

TEST_F(Collection, AnotherPhoneWithEqualFreeSpaceIsListedAnew)
{
    // Both phones hold one file of 4 bytes, so free space cannot tell them apart. The list must be
    // renewed because the device is another.
    const support::VirtualPhone second;
    second.putFile(R"(E:\b.mp4)", "1234");
    connectPhone();
    phone->putFile(R"(E:\a.mp4)", "1234");
    refreshCollection();
    EXPECT_TRUE(collectionItem("a.mp4"));

    files.setPhoneFromDevice(dispatcher.deviceInfo(second.serial()));
    refreshCollection();
    EXPECT_TRUE(collectionItem("b.mp4") && !collectionItem("a.mp4"));
}

TEST_F(Collection, ARefreshWhileAPhoneIsFirstReadTakesThatReading)
{
    // The phone is slow to tell its memories the first time, and the second measurement from now
    // fails: a refresh that begins meanwhile waits for the reading and makes none of its own.
    phone.emplace();
    phone->putFile(R"(E:\Videos\clip.mp4)", "1234");
    // Both faults are set before init(), so that they are in place when the phone is first read.
    phone->fault({"slow", "1500", "--function", "SARVGetMemoryTypes"});
    const phone::Code unused = phone::ESARV_BAD_ARGUMENT;
    // The 2 lets the first measurement through and fails the next one.
    phone->failCall("SARVRefreshDeviceMemoryValues", unused, 2);
    ASSERT_TRUE(dispatcher.init());
    files.setPhoneFromDevice(dispatcher.deviceInfo(phone->serial()));
    refreshCollection();
    EXPECT_TRUE(collectionItem("clip.mp4"));

    // The failure must still be waiting here. Had the refresh measured for itself, it would have
    // used the failure up, and this call would not return the code.
    const auto session = phone::FileSession::open(phone->serial());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->refreshMemoryValues(), unused);
}

TEST_F(Collection, NewNamesAvoidThePcAndThePhone)
{
    const QString folder = FileManager::myCollectionFolder();
    for (const char* name : {"Video.mp4", "video (1).mp4"}) {
        FileItem onPhone;
        onPhone.phone.setFromPhoneEntry({name, "E:", 1});
        files.AddToMyCollectionItems(onPhone);
    }
    // Names on the phone count in any case. "video.mp4" meets "Video.mp4", "video (1).mp4" is
    // taken as well, and the next number goes after the name just refused.
    EXPECT_EQ(files.uniqueCollectionPath(folder + "/video.mp4"), folder + "/video (1) (2).mp4");
    // "%1" is also the place marker of QString::arg(), so a name put together carelessly with it
    // would lose these characters. Here the number is replaced, (1) by (2), not added.
    collectionFile("%1.mp4", "x");
    collectionFile("%1 (1).mp4", "x");
    EXPECT_EQ(files.uniqueCollectionPath(folder + "/%1.mp4"), folder + "/%1 (2).mp4");
}

TEST(Ordering, GroupsHaveTheirBounds)
{
    FileItem item;
    item.pc.name = "7up";
    // A name that begins with a digit has no letter to be grouped under.
    EXPECT_EQ(groupText(item, GroupKey::Name), "Other");
    // Medium runs from 5 minutes (300) to 30 minutes 59 seconds (1859); 1860 is the first Large.
    for (const auto& [seconds, group] :
         {std::pair(299, "Small"), {300, "Medium"}, {1859, "Medium"}, {1860, "Large"}}) {
        item.pc.duration = seconds;
        EXPECT_EQ(groupText(item, GroupKey::Duration), group);
    }
    for (const auto& [megabytes, group] :
         {std::pair(4, "Small"), {5, "Medium"}, {100, "Big"}, {5120, "Big"}}) {
        // One byte above the whole megabytes: 4 MB and a byte is still Small, 5 MB and a byte is
        // Medium.
        item.pc.size = megabytes * kMegabyte + 1;
        EXPECT_EQ(groupText(item, GroupKey::Size), group);
    }
    // The days count back from now, so -1 is tomorrow: a date in the future is Newer.
    for (const auto& [days, group] : {std::pair(-1, "Newer"),
                                      {7, "Older Than One Week"},
                                      {30, "Older Than One Month"},
                                      {60, "Older"}}) {
        item.pc.created = QDateTime::currentDateTime().addDays(-days);
        EXPECT_EQ(groupText(item, GroupKey::Created), group);
    }
}

TEST(Ordering, SortsByEveryKeyInBothDirections)
{
    std::array<FileItem, 3> items;
    for (int rank = 0; FileItem & item : items) {
        // The capital stands in the middle, as a comparison by character code would put "B" before
        // "a".
        item.pc.name = item.pc.suffix = item.pc.path = QString("aBc").at(rank);
        item.pc.size = item.pc.duration = rank;
        // The first item is the newest. Ascending order by Created must therefore run from new to
        // old to give "aBc" below.
        item.pc.created = QDateTime::currentDateTime().addDays(-rank);
        ++rank;
    }
    // Gives the last item a phone's side too, which sets it apart for PcFirst and BothFirst.
    items[2].phone.name = "c";
    const auto sorted = [&](GroupKey key, Qt::SortOrder order) {
        // The list starts as B, c, a, which is none of the expected orders.
        QList<FileItem*> list{&items[1], &items[2], &items[0]};
        sortItems(list, key, order);
        return QString(list[0]->pc.name + list[1]->pc.name + list[2]->pc.name);
    };

    using enum GroupKey;
    for (const GroupKey key : {Name, Duration, Size, Type, Created, Path}) {
        EXPECT_EQ(sorted(key, Qt::AscendingOrder), "aBc");
        EXPECT_EQ(sorted(key, Qt::DescendingOrder), "cBa");
    }
    // The items on the PC alone tie and keep their starting order, B before a, with c after them.
    // An unstable sort could swap them.
    EXPECT_EQ(sorted(PcFirst, Qt::DescendingOrder), "Bac");
    EXPECT_EQ(sorted(BothFirst, Qt::AscendingOrder), "cBa");
}

TEST_F(Collection, TheDurationCacheGrowsAndMovesRenewedPathsToItsEnd)
{
    const QString cache = FileManager::myCollectionCachePath();
    ASSERT_TRUE(FileManager::saveMyCollectionScanResults({{"/a", 5}, {"/b", 7}}, false));
    const QString document = QString::fromUtf8(support::readFile(cache));
    EXPECT_TRUE(document.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"))
        << qPrintable(document);
    EXPECT_TRUE(document.contains("\n    <MyCollectionScanResults Timestamp=\""))
        << qPrintable(document);
    EXPECT_TRUE(document.contains("\n        <File playback_sec=\"5\">/a</File>"))
        << qPrintable(document);

    // Reads the entries back in the order of the file, as "path=seconds".
    const auto cached = [&] {
        QStringList entries;
        for (const CachedFile& file : readFileList(cache, kDurationsSection))
            entries.append(u"%1=%2"_qs.arg(file.path).arg(file.duration));
        return entries;
    };
    // A renewed path loses its old entry and goes to the end, so /b moves up. With overwrite, the
    // former list is dropped, and of two entries for one path the last stays.
    FileManager::saveMyCollectionScanResults({{"/a", 9}}, false);
    EXPECT_EQ(cached(), QStringList({"/b=7", "/a=9"}));
    FileManager::saveMyCollectionScanResults({{"/c", 1}, {"/c", 2}}, true);
    EXPECT_EQ(cached(), QStringList({"/c=2"}));

    // A length that is no number reads as 0, and the entry stays.
    support::writeFile(cache, "<AppSettings><MyCollectionScanResults><File playback_sec=\"x\">/d"
                              "</File></MyCollectionScanResults></AppSettings>");
    EXPECT_EQ(cached(), QStringList({"/d=0"}));
    // A cache that does not parse does not stop a save: the file begins anew with the given entry.
    support::writeFile(cache, "<AppSettings><broken");
    FileManager::saveMyCollectionScanResults({{"/e", 3}}, false);
    EXPECT_EQ(cached(), QStringList({"/e=3"}));
}

// A save keeps the entries already in the file. If reading and writing back were not one step, two
// threads could start from the same list, and one would wipe out the other's entry.
TEST_F(Collection, WritersOfTheDurationCacheAtOnceLoseNothing)
{
    constexpr int kWriters = 4;
    constexpr int kWrites = 25;
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([writer] {
            for (int write = 0; write < kWrites; ++write)
                FileManager::saveMyCollectionScanResults({{u"/%1/%2"_qs.arg(writer).arg(write), 1}},
                                                         /*overwrite=*/false);
        });
    }
    // Destroying a jthread joins it, so all 100 writes are over before the file is read.
    writers.clear();
    EXPECT_EQ(readFileList(FileManager::myCollectionCachePath(), kDurationsSection).size(),
              kWriters * kWrites);
}

TEST_F(Collection, StoredScanResultsReturnWhileTheirFilesLast)
{
    const FileItem kept = recordOf(support::writeFile("kept.mp4", "x"));
    const FileItem emptied = recordOf(support::writeFile("emptied.mp4", "x"));
    const FileItem gone = recordOf(support::writeFile("gone.mp4", "x"));
    for (const FileItem& record : {kept, emptied, gone})
        files.addScanResult(record)->pc.duration = 4;
    // A file that is still there but empty counts as gone, like the deleted one.
    support::writeFile(emptied.pc.path, "");
    QFile::remove(gone.pc.path);

    ASSERT_TRUE(files.saveScanResults(/*reloadScanResults=*/true));
    ASSERT_EQ(files.scanResults().size(), 1);
    EXPECT_EQ(files.scanResults().first()->path(), kept.pc.path);
    // The file holds no video to measure, so the 4 has come through the store.
    EXPECT_EQ(files.scanResults().first()->duration(), 4);
}

TEST_F(Collection, AScanTakesTheGivenPatternsInAnyCase)
{
    const QString tree = QFileInfo(support::writeFile("tree/a.MP4", "x")).path();
    // "b.avi" and "cde.avi" are the ones to be left out: in "c?.avi" the "?" stands for exactly
    // one character.
    for (const char* name : {"tree/b.avi", "tree/sub/c.Mp4", "tree/sub/cd.AVI", "tree/sub/cde.avi"})
        support::writeFile(name, "x");
    FileManager::saveMyCollectionScanResults({}, true);

    QList<CachedFile> found;
    DurationStore durations;
    // The commas at both ends make empty patterns. They must match nothing, or the two others
    // would be found as well.
    FileManager::scanFolder(found, tree, ",*.mp4,c?.avi,", durations, {});
    QStringList names;
    for (const CachedFile& file : std::as_const(found))
        names.append(QFileInfo(file.path).fileName());
    // The order in which folders are walked is not part of the check.
    names.sort();
    EXPECT_EQ(names, QStringList({"a.MP4", "c.Mp4", "cd.AVI"}));
}
