/*
 * Drives the SARV file functions against a virtual phone, mostly through FileSession and in places
 * by calling the raw functions with the session's own handle. The fixture gives every test a fresh
 * phone, a session opened on it and a temporary PC folder. What the session reports is often
 * compared with the PC folder that backs a memory, reached through the device without the session.
 * Capacities and faults are also set on the device, so they strike a session that is already open.
 * Tests that need a second writer start sarvel_filepeer as a process of its own.
 */
#include "support/files.h"
#include "phone/api/conversions.h"
#include "phone/api/installs.h"
#include "phone/filesession.h"
#include "platform/folders.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <future>

using namespace phone;

namespace {

// Keeps the percentages of a copy or an install and answers with whatever react returns. An answer
// of ESARV_CANCELLED makes the running call end with that code, which is how the tests stop one at
// a chosen percentage.
class ProgressListener : public IFSAPINotify
{
public:
    Code OnProgress(std::uint32_t state, std::uint32_t percent, std::uint32_t,
                    std::uint32_t) override
    {
        EXPECT_EQ(state, kStateCopying);
        // Recorded before react runs, so the percentage at which a copy was stopped is in the list
        // too.
        percents.push_back(percent);
        return react(percent);
    }

    std::vector<std::uint32_t> percents;
    std::function<Code(std::uint32_t)> react = [](std::uint32_t) { return SARV_OK; };
};

// Hidden entries count as well, so a half-written file left under a hidden name would show up.
QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class Files : public testing::Test
{
protected:
    QString pcFile(const QString& name, const QByteArray& contents) const
    {
        return support::writeFile(pc.filePath(name), contents);
    }

    // Names keep the order in which the phone lists them. A listing that fails is recorded as a
    // test failure and gives an empty list, so the error is never dereferenced.
    QStringList namesIn(QStringView folder) const
    {
        QStringList names;
        const auto entries = session->list(PhonePath(folder));
        EXPECT_TRUE(entries);
        for (const FileEntry& entry : entries ? *entries : std::vector<FileEntry>())
            names.append(entry.name);
        return names;
    }

    const PhonePath card{u"E:"};
    // 10 characters repeated 50,000 times make 500,000 bytes, enough for a copy to report its
    // progress more than ten times.
    const QByteArray clip = QByteArray("0123456789").repeated(50'000);
    QTemporaryDir pc;
    support::VirtualPhone device;
    // Opened from the serial of device, so it must stay declared after it. Members are destroyed
    // in reverse order, so the session also goes while its phone still exists.
    Result<FileSession> session = FileSession::open(device.serial());
};

TEST_F(Files, TheRootHoldsTheMemoriesInTheOrderOfTheirTypes)
{
    EXPECT_EQ(*session->memoryTypes(), (QStringList{"DEV", "MMC"}));
    const auto root = session->list({});
    ASSERT_EQ(root->size(), 2u);
    EXPECT_EQ(root->at(1).name, "E:");
    EXPECT_EQ(root->at(1).label, "Memory card");
    EXPECT_EQ(root->at(1).memoryType, "MMC");
    EXPECT_TRUE(root->at(1).isWritable);

    // The same root read with the raw function, which writes it as two backslashes. Filled is
    // given the function that frees the structure along with the record's type.
    Filled<PhoneFolderContentRecord, SARVFreeFolderContentStructure> content;
    ASSERT_EQ(SARVGetFolderInfo(session->handle(), kFolderListContent, nullptr, u"\\\\",
                                content.out(), nullptr),
              SARV_OK);
    ASSERT_EQ(content->subFolderCount, 2u);
    EXPECT_EQ(fromWide(content->subFolders[0].memoryType), "DEV");
    EXPECT_TRUE(session->folderInfo({}));
    // The name comes back as the phone spells it, "C:", though it was asked for as "c:".
    EXPECT_EQ(session->folderInfo(PhonePath(u"c:"))->name, "C:");
}

TEST_F(Files, PathsIgnoreCaseAndSpareSeparators)
{
    device.putFile("C:\\Data\\Videos\\b.mp4", "12345");
    device.putFile("C:\\Data\\Videos\\z\\inner", "");
    // By name b.mp4 would come before z, so the expected order shows that folders are listed ahead
    // of files. The second spelling differs in case, doubles one separator and ends with another.
    for (const char16_t* folder : {u"\\\\C:\\Data\\Videos", u"c:\\DATA\\\\videos\\"})
        EXPECT_EQ(namesIn(folder), (QStringList{"z", "b.mp4"}));

    const auto file = session->fileInfo(PhonePath(u"C:\\data\\videos\\B.MP4"));
    EXPECT_EQ(file->size, 5);
    EXPECT_EQ(file->modified, QFileInfo(device.pcPath("C:\\Data\\Videos\\b.mp4")).lastModified());
    // A missing folder and a missing file have codes of their own, and the call decides which one
    // is given.
    EXPECT_EQ(session->list(PhonePath(u"C:\\none")).error(), ESARV_CURRENT_FOLDER_NOT_FOUND);
    EXPECT_EQ(session->fileInfo(card / u"none").error(), ESARV_FILE_NOT_FOUND);
}

TEST_F(Files, FoldersAndFilesAreCreatedRenamedAndDeleted)
{
    // Only the last part of a path is created: E:\a does not exist, so E:\a\b is refused instead
    // of making both.
    EXPECT_EQ(session->createFolder(card / u"a\\b"), ESARV_FOLDER_NOT_FOUND);
    EXPECT_EQ(session->createFolder(card / u"Trip"), SARV_OK);
    EXPECT_EQ(session->createFolder(card / u"TRIP"), ESARV_FOLDER_ALREADY_EXIST);
    EXPECT_EQ(session->createFolder(card / u"what?"), ESARV_FOLDER_NAME_INVALID);
    EXPECT_EQ(session->createFolder(card / QString(250, u'x')), ESARV_FOLDER_PATH_TOO_LONG);
    // The root holds memories alone, so a folder directly below it is refused for lack of
    // permission, not for its name.
    EXPECT_EQ(session->createFolder(PhonePath(u"top")), ESARV_FOLDER_NO_PERMISSION);

    EXPECT_EQ(session->writeFile(card / u"trip\\one.txt", "first"), SARV_OK);
    // Differs from one.txt in case alone, so it replaces the contents of that file and adds no
    // second one. The listing and the "again" read back further down depend on this.
    EXPECT_EQ(session->writeFile(card / u"trip\\ONE.txt", "again"), SARV_OK);
    EXPECT_EQ(session->writeFile(card / u"trip\\two.txt", ""), SARV_OK);
    EXPECT_EQ(session->renameFile(card / u"trip\\two.txt", "One.TXT"), ESARV_FILE_ALREADY_EXIST);
    // The new name matches the file's own old name without case. That must not count as a clash,
    // unlike the rename of two.txt just before, which meets another file.
    EXPECT_EQ(session->renameFile(card / u"trip\\one.txt", "One.txt"), SARV_OK);
    EXPECT_EQ(session->renameFolder(card / u"trip", "Journey"), SARV_OK);
    EXPECT_EQ(namesIn(u"E:\\Journey"), (QStringList{"One.txt", "two.txt"}));
    EXPECT_EQ(*session->readFile(card / u"journey\\one.txt"), "again");

    EXPECT_EQ(session->deleteFile(card / u"journey\\two.txt"), SARV_OK);
    // The raw function takes the name and the parent folder apart. Without kDeleteWithContents it
    // refuses, because One.txt is still inside; the session's deleteFolder below succeeds on the
    // same folder with that file in it.
    EXPECT_EQ(SARVDeleteFolder(session->handle(), u"Journey", 0, u"E:"), ESARV_FOLDER_NOT_EMPTY);
    // An empty name would leave just the parent, E:\Journey, as the thing to delete with its
    // contents, so it has to be refused.
    EXPECT_EQ(SARVDeleteFolder(session->handle(), u"", kDeleteWithContents, u"E:\\Journey"),
              ESARV_FOLDER_NAME_INVALID);
    EXPECT_EQ(session->deleteFolder(card), ESARV_FOLDER_NO_PERMISSION);
    EXPECT_EQ(session->deleteFolder(card / u"Journey"), SARV_OK);
    EXPECT_TRUE(namesIn(u"E:").isEmpty());
}

TEST_F(Files, NamesMatchWithoutCaseAlsoRightAfterAnotherProgramChangesTheFolder)
{
    ASSERT_EQ(session->createFolder(card / u"Flat"), SARV_OK);
    for (int index = 0; index < 20; ++index)
        ASSERT_EQ(session->writeFile(card / u"Flat\\file%1.txt"_qs.arg(index), "ours"), SARV_OK);

    // Put into the backing folder without the session, after the session has written twenty files
    // there. The write that follows must find it under another case at once, or the folder would
    // hold two names that the phone treats as one.
    device.putFile("E:\\Flat\\Outside.TXT", "theirs");
    EXPECT_EQ(session->writeFile(card / u"flat\\outside.txt", "replaced"), SARV_OK);
    const QString copy = pcFile("OUTSIDE.txt", "copied");
    EXPECT_EQ(session->copyToPhone(copy, card / u"Flat", Overwrite::No), ESARV_FILE_ALREADY_EXIST);
    QStringList names = namesIn(u"E:\\Flat");
    // The file keeps the name it was first given, Outside.TXT, although the write that replaced
    // its contents spelled it in small letters.
    EXPECT_EQ(names.filter(u"outside"_qs, Qt::CaseInsensitive), QStringList{u"Outside.TXT"_qs});
    EXPECT_EQ(support::readFile(device.pcPath("E:\\Flat\\Outside.TXT")), "replaced");

    // Removed behind the session's back. The copy refused a moment ago must now succeed and bring
    // its own spelling, which fails if the old name is still remembered.
    QFile::remove(device.pcPath("E:\\Flat\\Outside.TXT"));
    EXPECT_EQ(session->copyToPhone(copy, card / u"Flat", Overwrite::No), SARV_OK);
    names = namesIn(u"E:\\Flat");
    EXPECT_EQ(names.filter(u"outside"_qs, Qt::CaseInsensitive), QStringList{u"OUTSIDE.txt"_qs});
    // The twenty files written in the loop and the one copy.
    EXPECT_EQ(names.size(), 21);
}

TEST_F(Files, NoPathLeavesAMemory)
{
    const QString secret = pcFile("secret", "mine");
    ASSERT_EQ(session->createFolder(card / u"box"), SARV_OK);
    // Links in the backing folder that lead out of it: door to the PC folder, window to the file
    // itself. The listing leaves out both, and the paths below try to pass through them anyway.
    QFile::link(pc.path(), device.pcPath("E:\\box\\door"));
    QFile::link(secret, device.pcPath("E:\\box\\window"));
    EXPECT_TRUE(namesIn(u"E:\\box").isEmpty());

    // Two paths climb with "..", once with backslashes and once with slashes, and two go through
    // the links. Reading, writing and deleting must fail on all four.
    for (const char16_t* path : {u"E:\\..\\..\\phone.json", u"E:\\../../phone.json",
                                 u"E:\\box\\door\\secret", u"E:\\box\\window"}) {
        EXPECT_FALSE(session->readFile(PhonePath(path)));
        EXPECT_TRUE(failed(session->writeFile(PhonePath(path), "theirs")));
        EXPECT_TRUE(failed(session->deleteFile(PhonePath(path))));
    }
    EXPECT_EQ(session->renameFolder(card / u"box", "../out"), ESARV_FOLDER_NAME_INVALID);
    // Deleting the box takes the links away but not what they point to, so the file on the PC
    // still reads "mine" afterwards.
    EXPECT_EQ(session->deleteFolder(card / u"box"), SARV_OK);
    EXPECT_EQ(support::readFile(secret), "mine");
}

TEST_F(Files, ACopyTravelsBothWaysWithProgress)
{
    const qint64 freeBefore = session->memoryValues("MMC")->free;
    ProgressListener listener;
    // Declared after the listener and therefore destroyed before it, so the session is never left
    // with a pointer to a listener that is gone.
    const auto registration = session->listen(&listener);
    const QString source = pcFile("clip.mp4", clip);
    ASSERT_EQ(session->copyToPhone(source, card, Overwrite::No), SARV_OK);
    EXPECT_GT(listener.percents.size(), 10u);
    EXPECT_TRUE(std::ranges::is_sorted(listener.percents));
    EXPECT_EQ(listener.percents.back(), 100u);
    // The free room falls by exactly the 500,000 bytes of the clip; nothing else is charged for
    // the copy.
    EXPECT_EQ(session->memoryValues("MMC")->free, freeBefore - clip.size());

    EXPECT_EQ(session->copyToPhone(source, card, Overwrite::No), ESARV_FILE_ALREADY_EXIST);
    EXPECT_EQ(SARVCopyFile(session->handle(), kCopyToPhone | kCopyOverwrite, nullptr, wide(source),
                           u"E:"),
              SARV_OK);
    // The source still lies in the PC folder under the same name, so the copy back is refused
    // until it is removed. With it gone, copying to the phone fails even with Overwrite::Yes, and
    // the copy back then restores it.
    EXPECT_EQ(session->copyToPc(card / u"clip.mp4", pc.path(), Overwrite::No),
              ESARV_FILE_ALREADY_EXIST);
    QFile::remove(source);
    EXPECT_EQ(session->copyToPhone(source, card, Overwrite::Yes), ESARV_FILE_NOT_FOUND);
    EXPECT_EQ(session->copyToPc(card / u"clip.mp4", pc.path(), Overwrite::No), SARV_OK);
    EXPECT_EQ(support::readFile(source), clip);
}

TEST_F(Files, ACopyThatEndsEarlyLeavesTheEarlierFile)
{
    device.putFile("E:\\clip.mp4", "earlier");
    const QString source = pcFile("clip.mp4", clip);
    // Three ways to end a copy from inside its progress callback: the callback's own answer, a
    // cancel from a second thread and the unplug. The second waits for cancel to return while the
    // copy is held in the callback, so cancel must not wait for the copy. The unplug comes last
    // because the phone stays unplugged after it.
    const std::pair<std::function<Code()>, Code> endings[] = {
        {[] { return ESARV_CANCELLED; }, ESARV_CANCELLED},
        {[&] { return std::async(std::launch::async, [&] { return session->cancel(); }).get(); },
         ESARV_CANCELLED},
        {[&] {
             device.unplug();
             return SARV_OK;
         },
         ESARV_CONNECTION_LOST},
    };
    for (const auto& [end, expected] : endings) {
        ProgressListener listener;
        // Below 50 percent the copy goes on, so the ending strikes when a good part of the clip
        // has been copied.
        listener.react = [&end = end](std::uint32_t percent) {
            return percent >= 50 ? end() : SARV_OK;
        };
        const auto registration = session->listen(&listener);
        EXPECT_EQ(session->copyToPhone(source, card, Overwrite::Yes), expected);
        EXPECT_EQ(device.fileContents("E:\\clip.mp4"), "earlier");
        // Looks for leftovers in the backing folder itself, which can still be read after the
        // unplug.
        EXPECT_EQ(everythingIn(device.pcPath("E:")), QStringList{"clip.mp4"});
    }
    EXPECT_EQ(session->cancel(), ESARV_NOTHING_TO_CANCEL);
}

TEST_F(Files, AFullMemoryRefusesMore)
{
    // With 8 bytes in all, "a" takes 6 and leaves 2, so the 3 bytes of "b" do not fit. Rewriting
    // "a" with 8 bytes does, because the 6 it already holds count as free for its own replacement.
    device.set({"capacity", "E", "8"});
    EXPECT_EQ(session->writeFile(card / u"a", "123456"), SARV_OK);
    EXPECT_EQ(session->writeFile(card / u"b", "123"), ESARV_MEMORY_FULL);
    EXPECT_EQ(session->writeFile(card / u"a", "12345678"), SARV_OK);
    // No capacity was set for C:, so it is the fault that refuses even a single byte and makes the
    // free room 0.
    device.fault({"full"});
    EXPECT_EQ(session->writeFile(PhonePath(u"C:\\c"), "1"), ESARV_MEMORY_FULL);
    EXPECT_EQ(session->memoryValues("DEV")->free, 0);
}

/// What the files of a memory's folder take, added up apart from the phone.
qint64 bytesIn(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += files.nextFileInfo().size();
    return bytes;
}

TEST_F(Files, TheFreeRoomFollowsEveryWriteAndDeleteAndIsCountedAnewAfterAPlug)
{
    device.set({"capacity", "E", "1000"});
    const auto free = [&] { return session->memoryValues("MMC")->free; };
    EXPECT_EQ(free(), 1000);

    ASSERT_EQ(session->writeFile(card / u"a", QByteArray(300, 'a')), SARV_OK);
    EXPECT_EQ(free(), 700);
    // Replacing 300 bytes by 100 gives the difference back: 1000 - 100 = 900, not 1000 - 300 - 100
    // = 600.
    ASSERT_EQ(session->writeFile(card / u"a", QByteArray(100, 'a')), SARV_OK);
    EXPECT_EQ(free(), 900);

    ProgressListener cancelling;
    cancelling.react = [](std::uint32_t) { return ESARV_CANCELLED; };
    {
        // The inner block ends the registration, so the listener that refuses everything has no
        // say in the later steps.
        const auto registration = session->listen(&cancelling);
        EXPECT_EQ(session->copyToPhone(pcFile("b", QByteArray(600, 'b')), card, Overwrite::No),
                  ESARV_CANCELLED);
    }
    EXPECT_EQ(free(), 900) << "a copy that did not end takes no room";

    ASSERT_EQ(session->createFolder(card / u"box"), SARV_OK);
    ASSERT_EQ(session->writeFile(card / u"box" / u"c", QByteArray(250, 'c')), SARV_OK);
    ASSERT_EQ(session->deleteFile(card / u"a"), SARV_OK);
    // Of 1000 bytes "a" held 100 and "box\c" holds 250. With "a" deleted, 1000 - 250 = 750 are
    // free; deleting the folder must then give back the 250 of the file inside it.
    EXPECT_EQ(free(), 750);
    ASSERT_EQ(session->deleteFolder(card / u"box"), SARV_OK);
    EXPECT_EQ(free(), 1000);

    ASSERT_EQ(session->writeFile(card / u"d", QByteArray(40, 'd')), SARV_OK);
    // Written without the session, so the free room is not asked again until the phone has been
    // plugged anew and its files counted.
    device.putFile("E:\\put by hand", QByteArray(20, 'p'));
    device.unplug();
    device.plug();
    // A handle does not survive the unplug, so the free room has to be asked through a new
    // session.
    session = FileSession::open(device.serial());
    ASSERT_TRUE(session);
    EXPECT_EQ(free(), 1000 - bytesIn(device.pcPath("E:")));
    // 40 bytes of "d" and 20 of the file put by hand: 1000 - 60 = 940. The fixed number also
    // catches a mistake in bytesIn, which the line above would miss.
    EXPECT_EQ(free(), 940);
}

/// Runs the tests' file peer, a process of its own that writes to the phone: its exit code, or -1
/// when it was killed.
int runFilePeer(const QStringList& arguments)
{
    // The peer has to lie in the same folder as the test program.
    const QString peer = QCoreApplication::applicationDirPath() + "/sarvel_filepeer";
    return support::run(peer, arguments).exitCode;
}

TEST_F(Files, TheFreeRoomStaysRightWhenProcessesWriteAtOnceOrAWriterIsKilled)
{
    device.set({"capacity", "E", "100000"});
    const auto free = [&] { return session->memoryValues("MMC")->free; };
    EXPECT_EQ(free(), 100000);

    // Four processes, each writing twenty files of a hundred bytes at the same time.
    std::vector<std::future<int>> writers;
    // Each process gets a prefix of its own, w0 to w3, so no file replaces another. The sum must
    // come out as 4 * 20 * 100 = 8000 bytes, and an update lost between two processes would leave
    // it too small.
    for (int process = 0; process < 4; ++process) {
        const QStringList arguments = {"write", device.serial(), u"w%1"_qs.arg(process), "20"};
        writers.push_back(std::async(std::launch::async, runFilePeer, arguments));
    }
    for (std::future<int>& writer : writers)
        EXPECT_EQ(writer.get(), 0);
    EXPECT_EQ(free(), 100000 - 8000);

    // A process killed in the middle of a copy had its room counted already.
    QTemporaryDir marks;
    const QString reached = marks.filePath(u"copying"_qs);
    const QString source = pcFile("large", QByteArray(50000, 'l'));
    // The peer writes the mark at the first progress and then kills itself, so -1 together with
    // the mark shows that the copy was under way.
    EXPECT_EQ(runFilePeer({"copy-and-die", device.serial(), source, reached}), -1);
    ASSERT_TRUE(QFile::exists(reached)) << "the copy never started";
    EXPECT_TRUE(device.fileContents("E:\\large").isEmpty());
    // The 50,000 bytes of the broken copy are given back: 92,000 are free, not 42,000.
    EXPECT_EQ(free(), 100000 - 8000);
}

/// A file that the phone keeps beside its memories for every process, such as the record of the
/// bytes that its memory card holds, "usage/E".
QString phoneFile(const support::VirtualPhone& device, const QString& name)
{
    // The name may lead into a subfolder, such as "usage/E" or "handles/...", below the folder
    // named after the serial.
    return platform::knownFolder(platform::Folder::CommonAppData) + u"/VirtualPhones/"_qs
           + device.serial() + u'/' + name;
}

/// The record with the process id of its one writer replaced by `process`, as though the system
/// had given the id of the writer, which ended, to that process.
void giveTheWritersIdTo(const QString& record, qint64 process)
{
    // The writer stands in the third line, with its process id as the first of the fields between
    // colons. The other fields stay as they are and so still describe the process that ended. A
    // failed ASSERT leaves this function alone: the record is then not rewritten and the calling
    // test goes on.
    QByteArrayList lines = support::readFile(record).split('\n');
    ASSERT_GE(lines.size(), 4);
    QByteArrayList writer = lines[2].split(':');
    ASSERT_GE(writer.size(), 2) << lines[2].constData();
    writer[0] = QByteArray::number(process);
    lines[2] = writer.join(':');
    support::writeFile(record, lines.join('\n'));
}

// A process that has the id of a writer which ended, as the system gives it again, is not the
// writer: its room is given back as it is when the writer's id names no process.
TEST_F(Files, AProcessThatTheSystemGaveTheIdOfAKilledWriterIsNotTakenForTheWriter)
{
    device.set({"capacity", "E", "100000"});
    const auto free = [&] { return session->memoryValues("MMC")->free; };
    EXPECT_EQ(free(), 100000);

    QTemporaryDir marks;
    const QString reached = marks.filePath(u"copying"_qs);
    const QString source = pcFile("large", QByteArray(50000, 'l'));
    EXPECT_EQ(runFilePeer({"copy-and-die", device.serial(), source, reached}), -1);
    ASSERT_TRUE(QFile::exists(reached)) << "the copy never started";
    // This test's process runs, and started before the writer did.
    giveTheWritersIdTo(phoneFile(device, u"usage/E"_qs), QCoreApplication::applicationPid());
    // All of the room is back, although the id in the record now names a live process. Comparing
    // ids alone would keep the 50,000 bytes counted.
    EXPECT_EQ(free(), 100000);
}

// A handle's ticket that a process which ended left is no open handle, though the system gave its
// id to a process that runs, which started at another time.
TEST_F(Files, AHandleLeftByAProcessThatEndedIsNotOpenThoughItsIdRunsAgain)
{
    const qsizetype open = device.dump(u"handles"_qs).size();
    // The name begins with the id of this very process, so a check that asks just whether the id
    // runs would take the ticket for an open handle.
    const QString left =
        phoneFile(device, u"handles/%1-1.operation.999"_qs.arg(QCoreApplication::applicationPid()));
    support::writeFile(left, {});
    EXPECT_EQ(device.dump(u"handles"_qs).size(), open);
    // Must come after the dump: the ticket was there before it and is gone once the handles have
    // been listed.
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(Files, AnInstalledPackageLiesInItsFolderAndIsListedWithItsKind)
{
    ProgressListener listener;
    const auto registration = session->listen(&listener);
    const QString game = pcFile("game.jar", clip);
    // For a Java install the block has two places. The first may be null, and the second names the
    // jar within the folder that the call is given.
    const char16_t* javaBlock[] = {nullptr, u"game.jar"};
    const auto install = [&](std::uint32_t options) {
        return SARVInstallApplication(session->handle(), kInstallJava, javaBlock, options,
                                      wide(pc.path()), u"\\\\E:\\Games");
    };
    ASSERT_EQ(session->createFolder(card / u"Games"), SARV_OK);
    ASSERT_EQ(install(kInstallDefault), SARV_OK);
    EXPECT_EQ(listener.percents.back(), 100u);
    EXPECT_EQ(device.fileContents("E:\\Games\\game.jar"), clip);
    EXPECT_EQ(install(kInstallDefault), ESARV_FILE_ALREADY_EXIST);
    EXPECT_EQ(install(kInstallDefault | kInstallOverwrite), SARV_OK);
    const QJsonArray applications = device.dump("applications");
    // Installing again with kInstallOverwrite renews the entry and adds no second one.
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications[0]["name"], "game.jar");
    EXPECT_EQ(applications[0]["type"], 2);
    EXPECT_EQ(applications[0]["folder"], "\\\\E:\\Games");

    listener.react = [](std::uint32_t percent) { return percent >= 50 ? ESARV_CANCELLED : 0; };
    const char16_t* widgetBlock[] = {u"clock.wdk", nullptr};
    pcFile("clock.wdk", clip);
    EXPECT_EQ(SARVInstallApplication(session->handle(), kInstallWidget, widgetBlock,
                                     kInstallDefault, wide(pc.path()), u"E:"),
              ESARV_CANCELLED);
    // A cancelled install leaves neither the file nor an entry among the applications, which still
    // number one.
    EXPECT_FALSE(QFileInfo::exists(QDir(device.pcPath("E:")).filePath("clock.wdk")));
    EXPECT_EQ(device.dump("applications").size(), 1);

    device.fault({"full"});
    EXPECT_EQ(SARVInstallApplication(session->handle(), kInstallPackage, nullptr, kInstallDefault,
                                     wide(game), u"C:"),
              ESARV_MEMORY_FULL);
    // The memory is still set to be full, yet the missing block is what gets reported, so the
    // parameters are checked before the room.
    EXPECT_EQ(SARVInstallApplication(session->handle(), kInstallJava, nullptr, kInstallDefault,
                                     wide(pc.path()), u"C:"),
              ESARV_INVALID_PARAMETER);
}

TEST_F(Files, APictureHasASmallPreview)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(device.pcPath("E:\\photo.JPG"), "JPG"));
    device.putFile("E:\\junk.png", "junk");
    // The picture is shrunk in proportion: 640 to 96 is a factor of 0.15, and 480 * 0.15 = 72. The
    // path also finds photo.JPG under another case.
    EXPECT_EQ(QImage::fromData(*session->preview(card / u"photo.jpg")).size(), QSize(96, 72));
    // A file that cannot be read as a picture is no error: the call succeeds with an empty
    // preview.
    EXPECT_TRUE(session->preview(card / u"junk.png")->isEmpty());
}

TEST_F(Files, AnyFolderCanBeAMemoryAndOutlivesThePhone)
{
    // The name holds a colon, the character that also ends a memory's name such as "E:", and the
    // file must still be found under it.
    const QString existing = pcFile("holiday: day 1.mp4", "mine");
    {
        // The phone uses a folder that it did not make as its memory. It is destroyed at the end
        // of the block, and the user's file has to be there afterwards.
        const support::VirtualPhone other({"--memory", "E=" + pc.path()});
        const auto files = FileSession::open(other.serial());
        EXPECT_EQ(*files->readFile(card / u"holiday: day 1.mp4"), "mine");
        EXPECT_GT(files->memoryValues("MMC")->free, 0);
    }
    EXPECT_EQ(support::readFile(existing), "mine");
}

TEST_F(Files, HandlesAreCountedAndDieWithThePlug)
{
    EXPECT_EQ(device.openHandleCount(), 1);
    device.unplug();
    EXPECT_EQ(FileSession::open(device.serial()).error(), ESARV_DEVICE_NOT_FOUND);
    device.plug();
    // Plugging the phone in again does not revive the old handle; a session opened after the plug
    // works at once.
    EXPECT_EQ(session->list({}).error(), ESARV_CONNECTION_LOST);
    EXPECT_TRUE(FileSession::open(device.serial())->list({}));
    EXPECT_EQ(SARVCloseFS(nullptr), ESARV_INVALID_HANDLE);
    // Assigning an error code destroys the session held so far, and its handle is no longer
    // counted even though the plug had already ended it.
    session = ESARV_INVALID_HANDLE;
    EXPECT_EQ(device.openHandleCount(), 0);
}

TEST_F(Files, InjectedCodesStrikeTheChosenCall)
{
    // The 2 picks the second call: the first listing succeeds, the next one fails and the third
    // succeeds again.
    device.failCall("SARVFindBegin", ESARV_FAILED_TIMEOUT, 2);
    EXPECT_TRUE(session->list({}));
    EXPECT_EQ(session->list({}).error(), ESARV_FAILED_TIMEOUT);
    EXPECT_TRUE(session->list({}));

    // Without a number the fault stays until it is cleared, so both listings fail. The busy fault
    // refuses a new session, while the listings of the open one still end with the injected code.
    device.failCall("SARVFindNextFile", ESARV_UNKNOWN_ERROR_DEVICE);
    device.fault({"busy"});
    EXPECT_EQ(session->list({}).error(), ESARV_UNKNOWN_ERROR_DEVICE);
    EXPECT_EQ(session->list({}).error(), ESARV_UNKNOWN_ERROR_DEVICE);
    EXPECT_EQ(FileSession::open(device.serial()).error(), ESARV_CONNECTION_BUSY);
    device.clearFaults();
    EXPECT_TRUE(session->list({}));
}

TEST_F(Files, AHangingCallEndsWhenCancelledOrCleared)
{
    const auto create = [&] { return session->createFolder(card / u"new"); };
    device.fault({"hang"});
    auto cancelled = std::async(std::launch::async, create);
    // The other thread may not have reached the call yet, and cancel then has nothing to cancel.
    // It is therefore repeated until it meets the hanging call.
    ASSERT_TRUE(support::waitUntil([&] { return session->cancel() == SARV_OK; }));
    EXPECT_EQ(cancelled.get(), ESARV_CANCELLED);

    auto released = std::async(std::launch::async, create);
    // Works in either order: a call that already hangs is let go and completes, and one that
    // starts later finds no fault. SARV_OK also shows that the cancelled call before it created no
    // folder.
    device.clearFaults();
    EXPECT_EQ(released.get(), SARV_OK);

    device.fault({"slow", "60"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(create(), ESARV_FOLDER_ALREADY_EXIST);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

} // namespace
