/*
 * Runs the phone API's folder synchronization between a temporary PC folder and a folder of a
 * virtual phone, and checks the files, announcements, counts and codes that result. The fixture
 * opens a session with one item for each side and registers a listener, which records what a run
 * calls back and steers it by its answers. Tests change files directly on either side, call
 * synchronize() and then look at both folders. A run judges changes against the state kept from
 * the run before, so many tests synchronize once to give both sides a common past before they
 * change anything.
 */
#include "phone/api/foldersync.h"
#include "phone/api/conversions.h"
#include "phone/filesession.h"
#include "support/disk/flushes.h"
#include "support/files.h"
#include "support/mountnamespace.h"
#include "support/permissions.h"
#include "support/phone/virtualphone.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace phone;

namespace {

constexpr char16_t kPhoneFolder[] = u"E:\\Sync";

// The listener's own copy of one notification. The path is a QString of its own, so that an entry
// can be read after the callback has returned and the run has ended.
struct Announced
{
    std::uint32_t operation;
    std::uint32_t side;
    std::uint32_t kind;
    QString path;
};

/// Hears everything that a run announces, and answers as its test wishes.
class Listener : public IFolderSyncNotify,
                 public IFolderSyncFileFilter,
                 public IFolderSyncPreDeleteAction,
                 public IFolderSyncConflictResolver
{
public:
    // The entry is recorded before onNotify is asked, so the list also holds the announcement at
    // which a handler ended the run. The code returned here goes back to the run: with
    // ESARV_CANCELLED the run ends and returns that code. A notification without an item is
    // recorded with side 0, kind 0 and an empty path.
    Code Notify(std::uint32_t operation, std::uint32_t, const FolderSyncChange* item) override
    {
        Announced entry{operation, item ? item->side : 0, item ? item->kind : 0,
                        item ? fromWide(item->path) : QString()};
        announced.push_back(entry);
        return onNotify ? onNotify(entry) : SARV_OK;
    }
    // Only the bare name is compared, not the folder, so a name in filteredNames matches wherever
    // the file lies. The answer kFolderSyncKeep leaves the file out of the run, and 0 lets it take
    // part.
    std::int32_t FilterFile(const FolderSyncEntry* file) override
    {
        return filteredNames.contains(fromWide(file->name)) ? kFolderSyncKeep : 0;
    }
    std::int32_t FilterFolder(const FolderSyncEntry* folder) override
    {
        return filteredNames.contains(fromWide(folder->name)) ? kFolderSyncKeep : 0;
    }
    // Folder and name are joined without a separator, because the folder already ends in one: a
    // file at the top is recorded as "\fresh.txt". The question is recorded whatever the answer
    // is, so a test can count questions even when the files are kept.
    std::int32_t BeforeFileDelete(const FolderSyncEntry* file) override
    {
        askedBeforeDelete.append(fromWide(file->folder) + fromWide(file->name));
        return keepOnDelete ? kFolderSyncKeep : 0;
    }
    std::int32_t BeforeFolderDelete(const FolderSyncEntry*) override { return 0; }
    std::int32_t ResolveConflict(const FolderSyncEntry*, const FolderSyncEntry*) override
    {
        return resolution;
    }

    // Leaves only additions, modifications and deletions, in the order in which they were
    // announced. Phases, failures and the end of the run drop out, so an empty result means that
    // the run had nothing to change.
    std::vector<Announced> changes() const
    {
        std::vector<Announced> found;
        for (const Announced& entry : announced) {
            if (entry.operation == kFolderSyncAdded || entry.operation == kFolderSyncModified
                || entry.operation == kFolderSyncDeleted)
                found.push_back(entry);
        }
        return found;
    }

    std::vector<Announced> announced;
    // While this is empty, notifications are answered with SARV_OK. Handlers capture locals of
    // their test by reference and stay set for later runs, so a test clears this before a run that
    // its handler must not disturb.
    std::function<Code(const Announced&)> onNotify;
    QStringList filteredNames;
    // Grows over all runs of a test: synchronize() clears the announcements but not this list.
    QStringList askedBeforeDelete;
    bool keepOnDelete = false;
    std::int32_t resolution = kFolderSyncKeepBoth;
};

/// Every file below a folder with its contents, by its path relative to the folder.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    // The map is ordered by path, so two folders compare equal whatever order the disk lists them
    // in. Folders get an entry too, so that an empty folder missing on one side shows as a
    // difference.
    QMap<QString, QByteArray> contents;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo info = entries.nextFileInfo();
        const QString path = QDir(folder).relativeFilePath(info.filePath());
        contents[path] = info.isDir() ? QByteArray("<folder>") : support::readFile(info.filePath());
    }
    return contents;
}

// Gives each test a fresh PC folder, phone, listener and session. The listener is registered with
// the session for notifications, filters and conflicts, and with both items for the questions
// before a deletion.
class FolderSync : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FSyncAPI_Initialize(kFolderSyncApiVersion), SARV_OK);
        ASSERT_EQ(DAOpenFolderSync(0, &session), SARV_OK);
        ASSERT_EQ(FolderSyncRegisterNotificationIF(session, kRegister, &listener), SARV_OK);
        ASSERT_EQ(FolderSyncRegisterFileFilterIF(session, kRegister, &listener), SARV_OK);
        ASSERT_EQ(FolderSyncRegisterFolderFilterIF(session, kRegister, &listener), SARV_OK);
        ASSERT_EQ(FolderSyncRegisterConflictResolverIF(session, kRegister, &listener), SARV_OK);
        QDir().mkpath(pcRoot());
        // Putting a file and removing it again leaves E:\Sync on the phone as an empty folder. If
        // the file stayed, the first run would copy it to the PC and the counts in the tests would
        // be one too high.
        device.putFile(u"E:\\Sync\\.keep"_qs, "");
        QFile::remove(phoneRoot() + u"/.keep"_qs);
        openItems();
    }

    // Undoes SetUp() in reverse: the items go before the session that they were created in, and
    // the session before the API is terminated.
    void TearDown() override
    {
        closeItems();
        DACloseFolderSync(session);
        FSyncAPI_Terminate();
    }

    // Separate from SetUp() so that a test can create new items in the same session after the
    // phone was unplugged. The PC item takes no serial, while the phone item names its device.
    // closeItems() must come first when items are already open, since the handles are overwritten
    // here.
    void openItems()
    {
        ASSERT_EQ(FolderSyncItemCreate(session, kFolderSyncPcItem, nullptr, wide(pcRoot()), &pc),
                  SARV_OK);
        ASSERT_EQ(FolderSyncItemRegisterFilePreDeleteIF(pc, kRegister, &listener), SARV_OK);
        ASSERT_EQ(FolderSyncItemCreate(session, kFolderSyncPhoneItem, device.wideSerial(),
                                       kPhoneFolder, &onPhone),
                  SARV_OK);
        ASSERT_EQ(FolderSyncItemRegisterFilePreDeleteIF(onPhone, kRegister, &listener), SARV_OK);
    }

    void closeItems()
    {
        FolderSyncItemClose(pc);
        FolderSyncItemClose(onPhone);
    }

    /// The PC as the source, as a user's own folder usually is.
    Code synchronize(std::uint32_t option = kFolderSyncTwoWay)
    {
        // Announcements and counts are reset so that what a test reads afterwards belongs to this
        // run alone. The PC's item is passed first and is the source, so kFolderSyncOnSource means
        // the PC and kFolderSyncOnTarget the phone in the tests.
        listener.announced.clear();
        statistics = {};
        return FolderSyncSynchronize(session, pc, onPhone, option, 0, &statistics);
    }

    // A folder inside the temporary one, not the temporary one itself: tests remove it and make it
    // anew, and one test puts a link beside it.
    QString pcRoot() const { return pcFolder.filePath(u"Mine"_qs); }
    // Where the phone's folder lies on this machine. Through it tests read and change the phone's
    // files with plain file calls, without going through the API under test.
    QString phoneRoot() const { return device.pcPath(QString::fromUtf16(kPhoneFolder)); }
    QString onPc(const QString& path) const { return pcRoot() + u'/' + path; }
    QString onThePhone(const QString& path) const { return phoneRoot() + u'/' + path; }

    // Compares twice, by independent means: the map of contents read through Qt, and diff -r,
    // which exits with 0 only when it finds no difference. The output of diff names the files that
    // differ when the check fails.
    void expectBothEqual() const
    {
        EXPECT_EQ(contentsOf(pcRoot()), contentsOf(phoneRoot()));
        QProcess diff;
        diff.start(u"diff"_qs, {u"-r"_qs, pcRoot(), phoneRoot()});
        ASSERT_TRUE(diff.waitForFinished());
        EXPECT_EQ(diff.exitCode(), 0) << diff.readAllStandardOutput().toStdString();
    }

    /// With the PC as the source, every file on the phone is one of the PC's.
    void expectNoTemporaryFiles() const
    {
        // This local hides the method onPc() within the function. A copy left half made under a
        // temporary name would be on the phone but not in this map.
        const auto onPc = contentsOf(pcRoot());
        for (const QString& path : contentsOf(phoneRoot()).keys())
            EXPECT_TRUE(onPc.contains(path)) << path.toStdString();
    }

    QTemporaryDir pcFolder;
    support::VirtualPhone device;
    Listener listener;
    FolderSyncHandle session = nullptr;
    FolderSyncItemHandle pc = nullptr;
    FolderSyncItemHandle onPhone = nullptr;
    FolderSyncStatistics statistics;
};

/// The file in which the phone keeps what the pair held at the end of its last run.
QString pairStateFile()
{
    // Takes the first JSON file found below a "foldersync" folder, which is enough while a test
    // has a single pair with a state. Without such a file the path is empty.
    QDirIterator files(qEnvironmentVariable("KAVREL_ROOT"), {u"*.json"_qs}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(u"/foldersync/"_qs))
            return path;
    }
    return {};
}

/// Changes when the file is written again, even with the same bytes.
std::pair<ino_t, std::int64_t> identityOf(const QString& file)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return {};
    // Both parts are needed: a file replaced by renaming another over it gets a new inode, while
    // one rewritten in place keeps its inode but gets a new time. A file that cannot be examined
    // gives two zeros instead.
    return {status.st_ino,
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// The files added are three on the phone and two on the PC. The five folders are Reisen,
// Reisen/Straße, Reisen/日本, Fotos and Fotos/Été. In the second run the same five files must count
// as unaffected.
TEST_F(FolderSync, ATwoWayRunMakesBothEqualAndASecondChangesNothing)
{
    support::writeFile(onPc(u"Reisen/Straße/Übersicht.txt"_qs), "plan");
    support::writeFile(onPc(u"Reisen/日本/写真.jpg"_qs), QByteArray(200'000, 'j'));
    support::writeFile(onPc(u"top.txt"_qs), "top");
    device.putFile(u"E:\\Sync\\Fotos\\Été\\plage.jpg"_qs, "sand");
    device.putFile(u"E:\\Sync\\Notizen.txt"_qs, "notes");

    ASSERT_EQ(synchronize(), SARV_OK);
    expectBothEqual();
    EXPECT_EQ(statistics.files.added, 5u);
    EXPECT_EQ(statistics.folders.added, 5u);

    const auto stateWritten = identityOf(pairStateFile());
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(identityOf(pairStateFile()), stateWritten) << "the same state was written again";
    EXPECT_TRUE(listener.changes().empty());
    EXPECT_EQ(statistics.files.unaffected, 5u);
    EXPECT_EQ(statistics.files.added + statistics.files.modified + statistics.files.deleted, 0u);
    expectBothEqual();
}

/// The keys of the records in the pair's state, names joined by the separator.
QStringList stateKeys()
{
    QFile file(pairStateFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys =
        QJsonDocument::fromJson(file.readAll()).object().value(u"records").toObject().keys();
    // The names in a key are separated by the character U+0001. The sorting has to come after the
    // replacement, because U+0001 orders before a space and the slash after it: "a/x" would
    // otherwise stand before "a b".
    for (QString& key : keys)
        key.replace(QChar(1), u'/');
    keys.sort();
    return keys;
}

/// What a folder holds, by name, in the order of their units.
QStringList namesIn(const QString& folder)
{
    // Sorting by units makes the order independent of the locale and of case rules: "Photos" comes
    // before "gone.txt", since P is 0x50 and g is 0x67.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    names.sort();
    return names;
}

// Photos/IMG_1.JPG and photos/img_1.jpg hold the same bytes, so the first run adds only gone.txt.
// The PC keeps its own spelling and gets no second folder, while the state records the path once,
// in lower case.
TEST_F(FolderSync, APathNamedInAnotherCaseOnEachSideIsOnePathAndTheStateForgetsWhatBothLost)
{
    support::writeFile(onPc(u"Photos/IMG_1.JPG"_qs), "picture");
    support::writeFile(onPc(u"gone.txt"_qs), "gone");
    device.putFile(u"E:\\Sync\\photos\\img_1.jpg"_qs, "picture");
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(statistics.files.added, 1u);
    EXPECT_EQ(namesIn(pcRoot()), (QStringList{u"Photos"_qs, u"gone.txt"_qs}));
    EXPECT_EQ(namesIn(onPc(u"Photos"_qs)), QStringList{u"IMG_1.JPG"_qs});
    EXPECT_EQ(stateKeys(), (QStringList{u"gone.txt"_qs, u"photos"_qs, u"photos/img_1.jpg"_qs}));

    // An edit on the phone reaches the PC's file under the PC's own name.
    support::writeFile(onThePhone(u"photos/img_1.jpg"_qs), "edited on the phone");
    // Removed on both sides, the file leaves the run nothing to delete. Its record must still go,
    // or the state would keep claiming that both sides have the file.
    QFile::remove(onPc(u"gone.txt"_qs));
    QFile::remove(onThePhone(u"gone.txt"_qs));
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(support::readFile(onPc(u"Photos/IMG_1.JPG"_qs)), "edited on the phone");
    EXPECT_EQ(namesIn(onPc(u"Photos"_qs)), QStringList{u"IMG_1.JPG"_qs});
    EXPECT_EQ(stateKeys(), (QStringList{u"photos"_qs, u"photos/img_1.jpg"_qs}));
}

TEST_F(FolderSync, TheCopiesReachTheDiskTogetherBeforeTheStateThatCountsThem)
{
    QStringList onPhoneSide;
    QStringList onPcSide;
    for (int index = 0; index < 30; ++index) {
        // Spreads thirty files over three folders, ten in each: index 17 gives "folder 1/file
        // 17.bin" with 3017 bytes.
        const QString path = u"folder %1/file %2.bin"_qs.arg(index / 10).arg(index);
        support::writeFile(onPc(path), QByteArray(3000 + index, 'p'));
        onPhoneSide << onThePhone(path);
    }
    device.putFile(u"E:\\Sync\\Notes\\phone.txt"_qs, "from the phone");
    onPcSide << onPc(u"Notes/phone.txt"_qs);

    // Must exist before the run, since it supplies the record of flushes that the checks below
    // read.
    const support::DiskFlushes flushes;
    ASSERT_EQ(synchronize(), SARV_OK);
    expectBothEqual();
    // The position of the state's first flush among the recorded calls. Each copy must be on the
    // disk within the calls from 0 up to it: a state that outlived a lost copy would make the
    // missing file look deleted, and the next run would delete the other side's.
    const std::optional<std::size_t> stateWritten =
        flushes.firstCall(support::DiskFlushes::Kind::File, pairStateFile());
    ASSERT_TRUE(stateWritten) << "the state of the pair was not put on the disk";
    for (const QString& copy : onPhoneSide + onPcSide) {
        SCOPED_TRACE(copy.toStdString());
        EXPECT_TRUE(flushes.putOnTheDisk(copy, 0, *stateWritten))
            << "the state was put on the disk before a copy that it counts";
        EXPECT_FALSE(flushes.firstCall(support::DiskFlushes::Kind::File, copy))
            << "a copy was flushed on its own, not with its file system";
    }
}

// A flush of a file system covers only that file system. The folders "m" are mounts of their own,
// so flushing the file systems of the two roots would not put the names changed below "m" on the
// disk.
TEST_F(FolderSync, NamesChangedBelowAMountPointInAFolderReachTheDiskBeforeTheState)
{
    if (support::ranInAMountNamespace())
        return;
    const support::MemoryDisk onPcDisk(onPc(u"m"_qs));
    const support::MemoryDisk onPhoneDisk(onThePhone(u"m"_qs));
    ASSERT_TRUE(onPcDisk.isMounted() && onPhoneDisk.isMounted());
    support::writeFile(onPc(u"m/a.txt"_qs), "a");
    support::writeFile(onPc(u"m/b.txt"_qs), "b");
    // Records both files as held by both sides. Without this run, a file missing on one side would
    // count as new on the other and be copied back.
    ASSERT_EQ(synchronize(), SARV_OK);
    // Each side deletes below its mount what the other side's user deleted; nothing is copied.
    ASSERT_TRUE(QFile::remove(onPc(u"m/a.txt"_qs)));
    ASSERT_TRUE(QFile::remove(onThePhone(u"m/b.txt"_qs)));

    const support::DiskFlushes flushes;
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_FALSE(QFileInfo::exists(onThePhone(u"m/a.txt"_qs)));
    EXPECT_FALSE(QFileInfo::exists(onPc(u"m/b.txt"_qs)));
    const std::optional<std::size_t> stateWritten =
        flushes.firstCall(support::DiskFlushes::Kind::File, pairStateFile());
    ASSERT_TRUE(stateWritten);
    EXPECT_TRUE(flushes.putOnTheDisk(onPc(u"m"_qs), 0, *stateWritten));
    EXPECT_TRUE(flushes.putOnTheDisk(onThePhone(u"m"_qs), 0, *stateWritten));
}

// If a folder that cannot be listed were taken for an empty one, beach.jpg would look deleted on
// the phone and the run would delete it on the PC.
TEST_F(FolderSync, APhoneFolderThatCannotBeListedFailsTheRunAndDeletesNothingOnThePc)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    device.putFile(u"E:\\Sync\\Trip\\beach.jpg"_qs, "sand");
    ASSERT_EQ(synchronize(), SARV_OK);
    ASSERT_TRUE(QFileInfo::exists(onPc(u"Trip/beach.jpg"_qs)));

    const QString trip = onThePhone(u"Trip"_qs);
    ASSERT_TRUE(QFile::setPermissions(trip, QFile::Permissions{}));
    // These two checks only note a failure and let the test go on, so that the permissions are
    // given back below in any case. The run after that, and the removal of the phone's files, need
    // them.
    EXPECT_EQ(synchronize(), ESARV_FOLDER_NO_PERMISSION);
    EXPECT_TRUE(QFileInfo::exists(onPc(u"Trip/beach.jpg"_qs)));
    ASSERT_TRUE(
        QFile::setPermissions(trip, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_EQ(synchronize(), SARV_OK);
    expectBothEqual();
}

TEST_F(FolderSync, PhasesComeFirstEachChangeIsAnnouncedBeforeItAndTheEndComesLast)
{
    support::writeFile(onPc(u"a/new.txt"_qs), "new");
    device.putFile(u"E:\\Sync\\back.txt"_qs, "back");
    bool announcedBeforeMade = true;
    listener.onNotify = [&](const Announced& entry) {
        // Only files are checked here. The announced path starts with a backslash, so turning
        // backslashes into slashes lets it follow the root directly: "\a\new.txt" becomes
        // "/a/new.txt" below the phone's or the PC's folder. One file found too early keeps the
        // flag false for good.
        if (entry.operation == kFolderSyncAdded && entry.kind == kFolderSyncFile) {
            const QString where = entry.side == kFolderSyncOnTarget ? phoneRoot() : pcRoot();
            announcedBeforeMade =
                announcedBeforeMade
                && !QFileInfo::exists(where + QString(entry.path).replace(u'\\', u'/'));
        }
        return SARV_OK;
    };
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_TRUE(announcedBeforeMade);

    const auto& announced = listener.announced;
    ASSERT_FALSE(announced.empty());
    EXPECT_LT(announced.front().operation, 9u);
    EXPECT_EQ(announced.back().operation, kFolderSyncEnded);
    // The folder "a" has to come before the file in it, which could not be written otherwise. The
    // file back.txt exists on the phone alone, so it is added on the source side, the PC.
    const auto changes = listener.changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].kind, kFolderSyncFolder);
    EXPECT_EQ(changes[0].path, u"\\a");
    EXPECT_EQ(changes[0].side, kFolderSyncOnTarget);
    EXPECT_EQ(changes[1].path, u"\\a\\new.txt");
    EXPECT_EQ(changes[2].path, u"\\back.txt");
    EXPECT_EQ(changes[2].side, kFolderSyncOnSource);
}

TEST_F(FolderSync, OnlyWhatBothSidesHadAtTheLastRunIsDeleted)
{
    support::writeFile(onPc(u"old.txt"_qs), "old");
    support::writeFile(onPc(u"kept/edited.txt"_qs), "first");
    ASSERT_EQ(synchronize(), SARV_OK);

    device.putFile(u"E:\\Sync\\fresh.txt"_qs, "fresh");
    QDir(pcRoot()).removeRecursively(); // made anew, empty: nothing counts as deleted
    QDir().mkpath(pcRoot());
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(statistics.files.deleted, 0u);
    expectBothEqual();

    // Three cases in one run: old.txt is gone on the PC and unchanged on the phone, so the phone's
    // goes; fresh.txt is the reverse. The file kept/edited.txt is gone on the PC but edited on the
    // phone, and there the edit wins over the deletion and brings the file back.
    QFile::remove(onPc(u"old.txt"_qs));
    QFile::remove(onThePhone(u"fresh.txt"_qs));
    support::writeFile(onThePhone(u"kept/edited.txt"_qs), "changed on the phone");
    QDir(onPc(u"kept"_qs)).removeRecursively();
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_FALSE(QFileInfo::exists(onThePhone(u"old.txt"_qs)));
    EXPECT_FALSE(QFileInfo::exists(onPc(u"fresh.txt"_qs)));
    EXPECT_EQ(support::readFile(onPc(u"kept/edited.txt"_qs)), "changed on the phone");
    // Both items have the listener registered, so deletions on either side are asked about:
    // fresh.txt on the PC and old.txt on the phone. The earlier runs of this test deleted nothing
    // and left no entries.
    EXPECT_EQ(listener.askedBeforeDelete, (QStringList{u"\\fresh.txt"_qs, u"\\old.txt"_qs}));
    expectBothEqual();
}

TEST_F(FolderSync, EveryPreDeleteQuestionComesBeforeTheFirstDeletionIsAnnouncedOrMade)
{
    const QStringList paths = {u"a/1.txt"_qs, u"a/2.txt"_qs, u"b/3.txt"_qs, u"c.txt"_qs};
    for (const QString& path : paths)
        support::writeFile(onPc(path), "doomed");
    ASSERT_EQ(synchronize(), SARV_OK);
    for (const QString& path : paths)
        QFile::remove(onThePhone(path));

    // Minus one stands for no deletion seen yet, so that only the first one takes the count. If no
    // deletion is announced, the value stays -1 and fails the comparison with the four paths.
    qsizetype askedAtTheFirstDeletion = -1;
    bool allThereWhenAsked = true;
    listener.onNotify = [&](const Announced& entry) {
        if (entry.operation == kFolderSyncDeleted && askedAtTheFirstDeletion < 0) {
            askedAtTheFirstDeletion = listener.askedBeforeDelete.size();
            for (const QString& path : paths)
                allThereWhenAsked = allThereWhenAsked && QFileInfo::exists(onPc(path));
        }
        return SARV_OK;
    };
    ASSERT_EQ(synchronize(), SARV_OK);
    listener.onNotify = {};
    EXPECT_EQ(askedAtTheFirstDeletion, paths.size());
    EXPECT_TRUE(allThereWhenAsked);
    EXPECT_EQ(statistics.files.deleted, 4u);
    for (const QString& path : paths)
        EXPECT_FALSE(QFileInfo::exists(onPc(path)));
}

// The kept file shows that the answer overrides a deletion that the state calls for. The file
// big.bin differs on the two sides and would be a conflict, but the filter by name leaves both
// versions in place; Backup is a folder and is filtered with what it holds.
TEST_F(FolderSync, APreDeleteAnswerOfOneKeepsTheFileAndFiltersLeaveFilesAlone)
{
    support::writeFile(onPc(u"doomed.txt"_qs), "doomed");
    ASSERT_EQ(synchronize(), SARV_OK);
    QFile::remove(onThePhone(u"doomed.txt"_qs));
    listener.keepOnDelete = true;
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(support::readFile(onPc(u"doomed.txt"_qs)), "doomed");

    support::writeFile(onPc(u"Backup/copy.txt"_qs), "backup");
    support::writeFile(onPc(u"big.bin"_qs), "big");
    device.putFile(u"E:\\Sync\\big.bin"_qs, "other big");
    listener.filteredNames = {u"Backup"_qs, u"big.bin"_qs};
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_FALSE(QFileInfo::exists(onThePhone(u"Backup"_qs)));
    EXPECT_EQ(support::readFile(onPc(u"big.bin"_qs)), "big");
    EXPECT_EQ(support::readFile(onThePhone(u"big.bin"_qs)), "other big");
}

// Both sides edit the same file after a run that left them equal, which makes it a conflict. When
// both versions are kept, the PC's stays c.txt and the phone's becomes "c (2).txt", which then
// reaches the PC as well. For kFolderSyncNoAction the same outcome is expected.
TEST_F(FolderSync, TheResolverChoosesTheWinnerOfAConflict)
{
    struct Case
    {
        std::int32_t resolution;
        QByteArray onPc;
        QByteArray onPhone;
        // The files in the phone's folder afterwards, in the order of QDir's sorting by name,
        // where "c (2).txt" precedes "c.txt" because a space orders before a dot.
        QStringList names;
    };
    const Case cases[] = {
        {kFolderSyncSourceWins, "pc", "pc", {u"c.txt"_qs}},
        {kFolderSyncTargetWins, "phone", "phone", {u"c.txt"_qs}},
        {kFolderSyncKeepBoth, "pc", "pc", {u"c (2).txt"_qs, u"c.txt"_qs}},
        {kFolderSyncNoAction, "pc", "pc", {u"c (2).txt"_qs, u"c.txt"_qs}},
    };
    for (const Case& test : cases) {
        QDir(pcRoot()).removeRecursively();
        QDir(phoneRoot()).removeRecursively();
        QDir().mkpath(pcRoot());
        QDir().mkpath(phoneRoot());
        support::writeFile(onPc(u"c.txt"_qs), "both");
        ASSERT_EQ(synchronize(), SARV_OK);
        support::writeFile(onPc(u"c.txt"_qs), "pc");
        support::writeFile(onThePhone(u"c.txt"_qs), "phone");
        listener.resolution = test.resolution;
        ASSERT_EQ(synchronize(), SARV_OK);
        EXPECT_EQ(statistics.files.conflicts, 1u);
        EXPECT_EQ(support::readFile(onPc(u"c.txt"_qs)), test.onPc) << test.resolution;
        EXPECT_EQ(support::readFile(onThePhone(u"c.txt"_qs)), test.onPhone) << test.resolution;
        EXPECT_EQ(QDir(phoneRoot()).entryList(QDir::Files), test.names) << test.resolution;
        expectBothEqual();
    }
}

/// Moves a file's time of modification by a second, its content left as it is.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A whole second is a step that even a file system with coarse times can hold. Opening for
    // reading and writing does not truncate, so the bytes stay.
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime));
}

/// Drops the marks of the files' contents from the pair's state, as a run that kept none left it.
void forgetContentMarks()
{
    QFile file(pairStateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject records = state.value(u"records").toObject();
    // QJsonObject hands out values, not references, so each changed level has to be put back: the
    // fields into their record, and the records into the state.
    for (auto record = records.begin(); record != records.end(); ++record) {
        QJsonObject fields = record.value().toObject();
        fields.remove(u"content");
        *record = fields;
    }
    state.insert(u"records", records);
    // The new text lacks the marks and can be shorter than the old one. Without emptying the file
    // first, a rest of the old text could stay behind it and the state would not parse.
    file.resize(0);
    file.write(QJsonDocument(state).toJson());
}

// In each case one side is only touched and the other edits note.txt. A run that went by times
// alone would see a change on both sides and call it a conflict. The edit must reach both sides
// with no conflict counted, and the other touched file must count as unaffected.
TEST_F(FolderSync, AFileWhoseTimeAloneMovedIsNoChangeAndLosesNoEditOfTheOtherSide)
{
    // The touched side would win a conflict: an edit that a touch overwrote would show.
    struct Case
    {
        const char* what;
        bool touchedOnPc;
        QByteArray edit;
    };
    const Case cases[] = {
        {"PC touched, phone edited", true, "edited on the phone"},
        {"phone touched, PC edited", false, "edited on the PC"},
        {"PC touched, phone edited to the same size", true, "the same size!"},
        {"phone touched, PC edited to the same size", false, "the same size!"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(pcRoot()).removeRecursively();
        QDir(phoneRoot()).removeRecursively();
        // Without the old state, each case starts as a pair that was not synchronized before,
        // untouched by the times and contents of the case before it.
        QFile::remove(pairStateFile());
        QDir().mkpath(pcRoot());
        QDir().mkpath(phoneRoot());
        support::writeFile(onPc(u"note.txt"_qs), "the same text");
        support::writeFile(onPc(u"only touched.txt"_qs), "left alone");
        ASSERT_EQ(synchronize(), SARV_OK);

        // These two pick opposite sides: with touchedOnPc, touched() gives the PC's path and
        // edited() the phone's, and otherwise the reverse.
        const auto touched = [&](const QString& name) {
            return test.touchedOnPc ? onPc(name) : onThePhone(name);
        };
        const auto edited = [&](const QString& name) {
            return test.touchedOnPc ? onThePhone(name) : onPc(name);
        };
        touch(touched(u"note.txt"_qs));
        touch(touched(u"only touched.txt"_qs));
        support::writeFile(edited(u"note.txt"_qs), test.edit);
        // Gives a conflict to the touched side, the PC being the source. If the run took the touch
        // for a change, the old text would overwrite the edit and the content checks below would
        // fail.
        listener.resolution = test.touchedOnPc ? kFolderSyncSourceWins : kFolderSyncTargetWins;
        ASSERT_EQ(synchronize(), SARV_OK);

        EXPECT_EQ(support::readFile(onPc(u"note.txt"_qs)), test.edit);
        EXPECT_EQ(support::readFile(onThePhone(u"note.txt"_qs)), test.edit);
        EXPECT_EQ(statistics.files.conflicts, 0u);
        EXPECT_EQ(statistics.files.modified, 1u);
        EXPECT_EQ(statistics.files.unaffected, 1u);
        expectBothEqual();

        // The next run finds both as this one left them.
        ASSERT_EQ(synchronize(), SARV_OK);
        EXPECT_TRUE(listener.changes().empty());
    }
}

// With no marks in the state, a moved time can only be settled by comparing with the phone's
// unchanged copy. The file touched.txt equals it and is unaffected. The file edited.txt went from
// "before" to "after!", six bytes both, so its size gives no hint and only the comparison shows
// the edit.
TEST_F(FolderSync, WithoutAMarkATouchedFileIsComparedWithTheOtherSideWhereThatIsAsItWas)
{
    support::writeFile(onPc(u"touched.txt"_qs), "left alone");
    support::writeFile(onPc(u"edited.txt"_qs), "before");
    ASSERT_EQ(synchronize(), SARV_OK);
    forgetContentMarks();
    touch(onPc(u"touched.txt"_qs));
    touch(onPc(u"edited.txt"_qs));
    support::writeFile(onPc(u"edited.txt"_qs), "after!");
    touch(onPc(u"edited.txt"_qs));

    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(statistics.files.unaffected, 1u);
    EXPECT_EQ(statistics.files.modified, 1u);
    EXPECT_EQ(support::readFile(onThePhone(u"edited.txt"_qs)), "after!");
    expectBothEqual();
}

// The PC's edit turns "both" into "pc!!", four bytes each. If the equal size made it pass for a
// mere touch, the phone's edit would overwrite it and no conflict would be counted.
TEST_F(FolderSync, AnEditOnBothSidesIsAConflictEvenWhereOneKeptItsSize)
{
    support::writeFile(onPc(u"c.txt"_qs), "both");
    ASSERT_EQ(synchronize(), SARV_OK);
    support::writeFile(onPc(u"c.txt"_qs), "pc!!");
    touch(onPc(u"c.txt"_qs));
    support::writeFile(onThePhone(u"c.txt"_qs), "phone");
    listener.resolution = kFolderSyncKeepBoth;
    ASSERT_EQ(synchronize(), SARV_OK);
    EXPECT_EQ(statistics.files.conflicts, 1u);
    EXPECT_EQ(support::readFile(onThePhone(u"c (2).txt"_qs)), "phone");
    expectBothEqual();
}

// At the moment of the conflict the phone's edit exists nowhere else. If its new name were not on
// the disk before c.txt is overwritten, a loss of power between the two could take the edit with
// it.
TEST_F(FolderSync, ATargetFileKeptUnderANewNameIsOnTheDiskBeforeTheSourcesCopyTakesItsName)
{
    support::writeFile(onPc(u"c.txt"_qs), "both");
    ASSERT_EQ(synchronize(), SARV_OK);
    support::writeFile(onPc(u"c.txt"_qs), "pc");
    support::writeFile(onThePhone(u"c.txt"_qs), "phone");

    // The source's copy is announced once the phone's own file has its new name, just before it
    // is written over the old one.
    const support::DiskFlushes flushes;
    std::optional<std::size_t> copyAnnounced;
    listener.onNotify = [&](const Announced& entry) {
        if (entry.operation == kFolderSyncModified && entry.side == kFolderSyncOnTarget)
            copyAnnounced = flushes.calls().size();
        return SARV_OK;
    };
    ASSERT_EQ(synchronize(), SARV_OK);
    listener.onNotify = {};
    EXPECT_EQ(support::readFile(onThePhone(u"c (2).txt"_qs)), "phone");
    ASSERT_TRUE(copyAnnounced);
    EXPECT_TRUE(flushes.putOnTheDisk(onThePhone(u"c (2).txt"_qs), 0, *copyAnnounced));
    expectBothEqual();
}

// The run only carries changes from the PC to the phone. So own.txt does not reach the PC, and the
// phone's edit of both.txt stays where it is, since the PC's file did not change. The sides differ
// at the end, and the test compares files one by one.
TEST_F(FolderSync, OneWayTakesTheSourcesChangesAndLeavesTheTargetsOwn)
{
    support::writeFile(onPc(u"both.txt"_qs), "both");
    ASSERT_EQ(synchronize(kFolderSyncOneWay), SARV_OK);
    support::writeFile(onPc(u"new.txt"_qs), "new");
    device.putFile(u"E:\\Sync\\own.txt"_qs, "own");
    support::writeFile(onThePhone(u"both.txt"_qs), "edited there");
    ASSERT_EQ(synchronize(kFolderSyncOneWay), SARV_OK);
    EXPECT_EQ(support::readFile(onThePhone(u"new.txt"_qs)), "new");
    EXPECT_FALSE(QFileInfo::exists(onPc(u"own.txt"_qs)));
    EXPECT_EQ(support::readFile(onPc(u"both.txt"_qs)), "both");
    EXPECT_EQ(support::readFile(onThePhone(u"both.txt"_qs)), "edited there");
}

// Interrupts the same job in three ways, one after the other, and lets a last run finish it. After
// each interruption the phone may hold only files that the PC has too.
TEST_F(FolderSync, AFullPhoneACancelAndAnUnplugLeaveNoHalfFileAndTheNextRunCompletes)
{
    for (int file = 0; file < 4; ++file)
        support::writeFile(onPc(u"f%1.bin"_qs.arg(file)), QByteArray(300'000, char('a' + file)));

    // Four files of 300,000 bytes do not fit into 500,000: the first one does, and f1.bin runs out
    // of room. Its failure is announced with the path "f1.bin", without the leading backslash that
    // additions have.
    device.set({u"capacity"_qs, u"E"_qs, u"500000"_qs});
    EXPECT_EQ(synchronize(), ESARV_MEMORY_FULL);
    EXPECT_EQ(listener.announced.back().operation, kFolderSyncEnded);
    EXPECT_TRUE(std::ranges::any_of(listener.announced, [](const Announced& entry) {
        return entry.operation == kFolderSyncFileFailed && entry.path == u"f1.bin";
    }));
    expectNoTemporaryFiles();
    // Zero lifts the limit here: the last run of the test puts all four files, 1,200,000 bytes, on
    // the phone.
    device.set({u"capacity"_qs, u"E"_qs, u"0"_qs});

    int adds = 0;
    listener.onNotify = [&](const Announced& entry) {
        // The counter moves only on additions, because the comparison before it cuts the
        // expression short. The first addition passes and the second one ends the run.
        return entry.operation == kFolderSyncAdded && ++adds == 2 ? ESARV_CANCELLED : SARV_OK;
    };
    EXPECT_EQ(synchronize(), ESARV_CANCELLED);
    expectNoTemporaryFiles();

    device.fault({u"slow"_qs, u"20"_qs, u"--function"_qs, u"FolderSyncSynchronize"_qs});
    listener.onNotify = [&](const Announced& entry) {
        if (entry.operation == kFolderSyncAdded)
            device.unplug();
        return SARV_OK;
    };
    EXPECT_EQ(synchronize(), ESARV_CONNECTION_LOST);
    expectNoTemporaryFiles();
    // Having only known names is not enough after a lost connection: a file cut short could bear
    // its final name. So the contents are compared with the PC's too.
    for (const auto& [path, contents] : contentsOf(phoneRoot()).asKeyValueRange())
        EXPECT_EQ(contents, support::readFile(onPc(path))) << path.toStdString();

    device.clearFaults();
    device.plug();
    listener.onNotify = {};
    // The last run gets items created after the phone is back, so it does not rest on a handle
    // from before the connection was lost.
    closeItems();
    openItems();
    ASSERT_EQ(synchronize(), SARV_OK);
    expectBothEqual();
}

// The file is rewritten from within the announcement of its own addition, after the listing and
// before the copy. The size from the listing is then wrong, and the copy must read until the
// file's actual end.
TEST_F(FolderSync, AFileThatGrewOrShrankAfterItWasListedIsCopiedAsItIsWhenItsCopyBegins)
{
    struct Case
    {
        const char* what;
        qint64 listed;
        qint64 copied;
    };
    // The copy reads in pieces of 64 KiB.
    const Case cases[] = {
        {"grown", 10, 5'000},
        {"grown by a byte", 100, 101},
        {"grown past a piece", 70'000, 200'000},
        {"shrunk", 5'000, 10},
        {"emptied", 5'000, 0},
    };
    const auto contentOf = [](qint64 bytes, char fill) { return QByteArray(bytes, fill); };
    for (const Case& test : cases) {
        const QString name = QString::fromLatin1(test.what) + u".bin"_qs;
        // The listed bytes are "l" and the later ones "c", so a mixture of old and new content
        // would show in the comparison.
        support::writeFile(onPc(name), contentOf(test.listed, 'l'));
    }
    listener.onNotify = [&](const Announced& entry) {
        for (const Case& test : cases) {
            const QString name = QString::fromLatin1(test.what) + u".bin"_qs;
            if (entry.operation == kFolderSyncAdded && entry.path == u'\\' + name)
                support::writeFile(onPc(name), contentOf(test.copied, 'c'));
        }
        return SARV_OK;
    };
    ASSERT_EQ(synchronize(), SARV_OK);
    listener.onNotify = {};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QString name = QString::fromLatin1(test.what) + u".bin"_qs;
        EXPECT_EQ(support::readFile(onThePhone(name)), contentOf(test.copied, 'c'));
    }
    ASSERT_EQ(synchronize(), SARV_OK);
    expectBothEqual();
}

// The run is cancelled at the announcement, before the change is made, and the next run must find
// the change still to do. If the state had dropped a.txt meanwhile, the PC's copy would count as
// new and return to the phone. If it had taken in the edit, the edit would no longer look like
// one.
TEST_F(FolderSync, AChangeThatARunEndedAtIsMadeByTheNextRunAsItWouldHaveBeenMadeThen)
{
    struct Case
    {
        const char* what;
        QString name;
        std::function<void(const QString& name)> change;
        std::uint32_t endedAt;
        /// What both sides hold of the file at the end; nothing when it is deleted.
        std::optional<QByteArray> after;
    };
    const Case cases[] = {
        {"deleted on the phone", u"a.txt"_qs,
         [&](const QString& name) { QFile::remove(onThePhone(name)); }, kFolderSyncDeleted,
         std::nullopt},
        {"deleted on the PC", u"b.txt"_qs, [&](const QString& name) { QFile::remove(onPc(name)); },
         kFolderSyncDeleted, std::nullopt},
        {"edited on the phone", u"c.txt"_qs,
         [&](const QString& name) { support::writeFile(onThePhone(name), "phone's edit"); },
         kFolderSyncModified, "phone's edit"},
        {"edited on the PC", u"d.txt"_qs,
         [&](const QString& name) { support::writeFile(onPc(name), "PC's edit"); },
         kFolderSyncModified, "PC's edit"},
    };
    for (const Case& test : cases)
        support::writeFile(onPc(test.name), "as it was");
    ASSERT_EQ(synchronize(), SARV_OK);

    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.change(test.name);
        listener.onNotify = [&](const Announced& entry) {
            return entry.operation == test.endedAt ? ESARV_CANCELLED : SARV_OK;
        };
        EXPECT_EQ(synchronize(), ESARV_CANCELLED);
        listener.onNotify = {};
        ASSERT_EQ(synchronize(), SARV_OK);
        EXPECT_EQ(statistics.files.conflicts, 0u);
        const auto contents = contentsOf(pcRoot());
        // For a deleted file both sides of this comparison are empty, as they would be for an
        // empty file. The check of the name after it tells the two apart.
        EXPECT_EQ(contents.value(test.name), test.after.value_or(QByteArray()));
        EXPECT_EQ(contents.contains(test.name), test.after.has_value());
        expectBothEqual();
    }
    // Two of the four files were deleted and the two edited ones remain. The cases work on the
    // same pair, so this also shows that no later run brought a deleted file back.
    EXPECT_EQ(contentsOf(pcRoot()).size(), 2);
}

// Covers three ways out: a folder path with "..", a link inside the PC's folder, and a PC folder
// that is itself a link.
TEST_F(FolderSync, NoPathLeadsOutOfEitherFolder)
{
    FolderSyncItemHandle refused = nullptr;
    for (const char16_t* folder : {u"", u"relative/path", u"/tmp/../etc"}) {
        EXPECT_EQ(FolderSyncItemCreate(session, kFolderSyncPcItem, nullptr, folder, &refused),
                  ESARV_INVALID_PARAMETER);
    }
    for (const char16_t* folder : {u"E:\\Sync\\..\\..", u"", u"\\\\"}) {
        EXPECT_EQ(FolderSyncItemCreate(session, kFolderSyncPhoneItem, device.wideSerial(), folder,
                                       &refused),
                  ESARV_INVALID_PARAMETER);
    }

    QTemporaryDir outside;
    support::writeFile(outside.filePath(u"secret.txt"_qs), "secret");
    QDir().mkpath(pcRoot());
    QFile::link(outside.path(), onPc(u"linked"_qs));
    QFile::link(outside.filePath(u"secret.txt"_qs), onPc(u"secret.txt"_qs));
    support::writeFile(onPc(u"what?.txt"_qs), "no phone takes this name");
    // The name with a question mark makes the run return an error, but the links are simply passed
    // over: neither appears on the phone, and the file behind them is not read into the pair.
    ASSERT_EQ(synchronize(), ESARV_FILE_NAME_INVALID);
    EXPECT_FALSE(QFileInfo::exists(onThePhone(u"linked"_qs)));
    EXPECT_FALSE(QFileInfo::exists(onThePhone(u"secret.txt"_qs)));
    EXPECT_TRUE(std::ranges::any_of(listener.announced, [](const Announced& entry) {
        return entry.operation == kFolderSyncFileFailed && entry.path == u"what?.txt";
    }));

    // Now the phone has a file where the PC has a link. Writing through the link would change the
    // file outside, so the run must fail for it and leave "secret" as it was.
    device.putFile(u"E:\\Sync\\secret.txt"_qs, "the phone's");
    ASSERT_EQ(synchronize(), ESARV_FILE_NO_PERMISSION_ON_PC);
    EXPECT_EQ(support::readFile(outside.filePath(u"secret.txt"_qs)), "secret");

    FolderSyncItemHandle linkedRoot = nullptr;
    QFile::link(outside.path(), pcFolder.filePath(u"LinkedRoot"_qs));
    // The item can be created for a link, and the refusal comes with the run. No statistics are
    // asked for here: the last argument may be null.
    ASSERT_EQ(FolderSyncItemCreate(session, kFolderSyncPcItem, nullptr,
                                   wide(pcFolder.filePath(u"LinkedRoot"_qs)), &linkedRoot),
              SARV_OK);
    EXPECT_EQ(FolderSyncSynchronize(session, linkedRoot, onPhone, kFolderSyncTwoWay, 0, nullptr),
              ESARV_FOLDER_NO_PERMISSION_ON_PC);
    FolderSyncItemClose(linkedRoot);
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{u"secret.txt"_qs});
}

TEST_F(FolderSync, APhoneFolderMovedDuringTheRunIsNotWrittenIntoWhereverItWent)
{
    QTemporaryDir outside;
    struct Case
    {
        const char* what;
        /// Puts something else in the place of the phone's folder "a"; `moved` is where it went.
        std::function<void(const QString& folder, const QString& moved)> replace;
        // True where a real folder stands at the old path again, so that the copies have a proper
        // place to go and the run succeeds. In the other cases the run must report that the folder
        // was not found.
        bool landsInTheNewFolder;
    };
    const Case cases[] = {
        {"renamed",
         [](const QString& folder, const QString& moved) { QDir().rename(folder, moved); }, false},
        {"replaced by a link out of the memory",
         [&](const QString& folder, const QString& moved) {
             QDir().rename(folder, moved);
             QFile::link(outside.path(), folder);
         },
         false},
        {"removed and made anew",
         [](const QString& folder, const QString& moved) {
             QDir().rename(folder, moved);
             QDir().mkdir(folder);
         },
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(pcRoot()).removeRecursively();
        QDir(phoneRoot()).removeRecursively();
        QDir().mkpath(phoneRoot());
        support::writeFile(onPc(u"a/1.txt"_qs), "one");
        support::writeFile(onPc(u"a/2.txt"_qs), "two");
        ASSERT_EQ(synchronize(), SARV_OK);
        support::writeFile(onPc(u"a/1.txt"_qs), "one, changed");
        support::writeFile(onPc(u"a/2.txt"_qs), "two, changed");

        // The run has listed the phone's folder, and found it, when it announces the first copy.
        const QString moved = onThePhone(u"moved"_qs);
        listener.onNotify = [&](const Announced& entry) {
            // Only the first file's announcement triggers the exchange, before its copy is
            // written. The copy of 2.txt follows later in the same run, which also tests that the
            // old folder is not used again.
            if (entry.operation == kFolderSyncModified && entry.path == u"\\a\\1.txt")
                test.replace(onThePhone(u"a"_qs), moved);
            return SARV_OK;
        };
        const Code code = synchronize();
        listener.onNotify = {};
        // The old contents show that the copies did not follow the folder to its new place, and
        // the empty listing below shows that they did not go through the link either.
        EXPECT_EQ(support::readFile(moved + u"/1.txt"_qs), "one");
        EXPECT_EQ(support::readFile(moved + u"/2.txt"_qs), "two");
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        if (test.landsInTheNewFolder) {
            EXPECT_EQ(code, SARV_OK);
            EXPECT_EQ(support::readFile(onThePhone(u"a/2.txt"_qs)), "two, changed");
        } else {
            EXPECT_EQ(code, ESARV_FOLDER_NOT_FOUND);
        }
        // Takes away the link of the second case. After the first case nothing has that name, and
        // in the third it is a real folder, which QFile::remove() does not delete.
        QFile::remove(onThePhone(u"a"_qs));
    }
}

TEST_F(FolderSync, APcFolderMovedDuringTheRunIsNotWrittenIntoWhereverItWent)
{
    QTemporaryDir outside;
    const std::pair<const char*, std::function<void(const QString&, const QString&)>> cases[] = {
        {"renamed",
         [](const QString& folder, const QString& moved) { QDir().rename(folder, moved); }},
        {"replaced by a link out of the folder",
         [&](const QString& folder, const QString& moved) {
             QDir().rename(folder, moved);
             QFile::link(outside.path(), folder);
         }},
    };
    for (const auto& [what, replace] : cases) {
        SCOPED_TRACE(what);
        QDir(pcRoot()).removeRecursively();
        QDir(phoneRoot()).removeRecursively();
        QDir().mkpath(pcRoot());
        device.putFile(u"E:\\Sync\\a\\1.txt"_qs, "one");
        device.putFile(u"E:\\Sync\\a\\2.txt"_qs, "two");
        ASSERT_EQ(synchronize(), SARV_OK);
        device.putFile(u"E:\\Sync\\a\\1.txt"_qs, "one, changed");
        device.putFile(u"E:\\Sync\\a\\2.txt"_qs, "two, changed");

        // The first copy to the PC keeps the PC's folder open for the copies after it.
        const QString moved = onPc(u"moved"_qs);
        listener.onNotify = [&](const Announced& entry) {
            // Waits for the second file, unlike the phone's test. An open folder stays usable
            // after a rename, so a copy written through it would land in "moved". There 1.txt was
            // already replaced and reads "one, changed", while 2.txt must still read "two".
            if (entry.operation == kFolderSyncModified && entry.path == u"\\a\\2.txt")
                replace(onPc(u"a"_qs), moved);
            return SARV_OK;
        };
        EXPECT_EQ(synchronize(), ESARV_FILE_NO_PERMISSION_ON_PC);
        listener.onNotify = {};
        EXPECT_EQ(support::readFile(moved + u"/1.txt"_qs), "one, changed");
        EXPECT_EQ(support::readFile(moved + u"/2.txt"_qs), "two");
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(onPc(u"a"_qs));
    }
}

TEST_F(FolderSync, APcFolderReplacedByALinkDuringTheRunHasNothingDeletedOrMadeThroughIt)
{
    QTemporaryDir outside;
    // The folder outside has a file and an empty folder under the same names as in "a", so a
    // deletion that went through the link would find something to remove.
    support::writeFile(outside.filePath(u"1.txt"_qs), "outside");
    QDir().mkpath(outside.filePath(u"sub"_qs));
    support::writeFile(onPc(u"a/1.txt"_qs), "one");
    support::writeFile(onPc(u"a/sub/2.txt"_qs), "two");
    ASSERT_EQ(synchronize(), SARV_OK);

    // The phone lost both files and the folder, and gained a folder: the run deletes and makes in
    // the PC's "a", which is a link out of the folder by the time it does.
    QDir(onThePhone(u"a"_qs)).removeRecursively();
    QDir().mkpath(onThePhone(u"a/new"_qs));
    const QString moved = onPc(u"moved"_qs);
    listener.onNotify = [&](const Announced& entry) {
        // Several deletions are announced, and the exchange must happen only once. Without the
        // check for a link, the second one would try to move the link itself.
        if (entry.operation == kFolderSyncDeleted && !QFileInfo(onPc(u"a"_qs)).isSymLink()) {
            QDir().rename(onPc(u"a"_qs), moved);
            QFile::link(outside.path(), onPc(u"a"_qs));
        }
        return SARV_OK;
    };
    EXPECT_NE(synchronize(), SARV_OK);
    listener.onNotify = {};
    EXPECT_EQ(support::readFile(outside.filePath(u"1.txt"_qs)), "outside");
    // The names outside must be just the two from before: neither removed through the link, nor
    // joined by the folder "new" that the run had to make in "a".
    EXPECT_EQ(namesIn(outside.path()), (QStringList{u"1.txt"_qs, u"sub"_qs}));
    EXPECT_EQ(support::readFile(moved + u"/1.txt"_qs), "one");
    EXPECT_EQ(support::readFile(moved + u"/sub/2.txt"_qs), "two");
    QFile::remove(onPc(u"a"_qs));
}

// Goes closer to the change than the tests that act in the announcement: the folder is exchanged
// after it, right before the next call that changes a name. A check of the path made between the
// announcement and that call would still find the real folder.
TEST_F(FolderSync, APhoneFolderReplacedByALinkJustBeforeAChangeInItHasNothingDoneThroughTheLink)
{
    struct Case
    {
        const char* what;
        /// What the PC's user does that the run then does in the phone's folder "a".
        std::function<void()> change;
        /// The change's announcement, after which the phone's "a" becomes a link.
        const char16_t* announced;
    };
    const Case cases[] = {
        {"a file deleted", [&] { QFile::remove(onPc(u"a/old.txt"_qs)); }, u"\\a\\old.txt"},
        {"a folder made", [&] { QDir().mkpath(onPc(u"a/new"_qs)); }, u"\\a\\new"},
        {"an empty folder removed", [&] { QDir().rmdir(onPc(u"a/empty"_qs)); }, u"\\a\\empty"},
        {"a file kept under a new name beside the PC's",
         [&] {
             support::writeFile(onPc(u"a/c.txt"_qs), "the PC's");
             support::writeFile(onThePhone(u"a/c.txt"_qs), "the phone's");
         },
         u"\\a\\c (2).txt"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(pcRoot()).removeRecursively();
        QDir(phoneRoot()).removeRecursively();
        QDir().mkpath(phoneRoot());
        support::writeFile(onPc(u"a/old.txt"_qs), "old");
        support::writeFile(onPc(u"a/c.txt"_qs), "c");
        QDir().mkpath(onPc(u"a/empty"_qs));
        ASSERT_EQ(synchronize(), SARV_OK);
        test.change();
        // Bears the names that the cases delete, rename or remove, so that a call through the link
        // would have something to act on. The contents are noted before the run to compare with
        // afterwards.
        QTemporaryDir outside;
        support::writeFile(outside.filePath(u"old.txt"_qs), "outside");
        support::writeFile(outside.filePath(u"c.txt"_qs), "outside");
        QDir().mkpath(outside.filePath(u"empty"_qs));
        const auto outsideBefore = contentsOf(outside.path());

        support::DiskFlushes flushes;
        bool replaced = false;
        listener.onNotify = [&](const Announced& entry) {
            if (entry.side == kFolderSyncOnTarget && entry.path == test.announced) {
                flushes.beforeNextNameChange([&] {
                    QDir().rename(onThePhone(u"a"_qs), onThePhone(u"moved"_qs));
                    replaced = QFile::link(outside.path(), onThePhone(u"a"_qs));
                });
            }
            return SARV_OK;
        };
        // The code is not checked, because the test is only about what happened outside the
        // phone's folder.
        synchronize();
        listener.onNotify = {};
        // Shows that the exchange took place. Without it, the unchanged folder outside would prove
        // nothing.
        EXPECT_TRUE(replaced);
        EXPECT_EQ(contentsOf(outside.path()), outsideBefore);
        QFile::remove(onThePhone(u"a"_qs));
    }
}

// Needs no folder pair, so it does without the fixture and starts one phone for each model. For
// the first model the folder made is C:\stockgallery\Briefcase.
TEST(FolderSyncFolders, EachModelHasTheFolderBelowWhichThePhoneFolderIsMade)
{
    const std::pair<QString, QString> cases[] = {
        {u"KV-40"_qs, u"stockgallery"_qs}, {u"TK-83"_qs, u"Kavrel"_qs}, {u"KV-500"_qs, u"Data"_qs}};
    for (const auto& [model, parent] : cases) {
        const support::VirtualPhone device({u"--model"_qs, model});
        const auto files = FileSession::open(device.serial());
        ASSERT_TRUE(files);
        EXPECT_EQ(files->createFolder(PhonePath(u"C:\\"_qs + parent + u"\\Briefcase"_qs)), SARV_OK)
            << model.toStdString();
    }
}

} // namespace
