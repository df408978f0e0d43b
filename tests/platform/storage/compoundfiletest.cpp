/*
 * Tests compound files, which keep a tree of storages and streams inside a single file, from the
 * modes of opening down to the bytes on disk. Changes climb one level at a time: a transacted
 * sub-storage commits into its parent, and the root's commit replaces the file. Since a file has
 * one opener at a time, the tests release their root, mostly by closing a block, before they read
 * the file back through fileTree(). Inode numbers tell whether a commit wrote a new file or left
 * the old one in place.
 */
#include "platform/storage/compoundfile.h"
#include "platform/storage/storagetesting.h"
#include "platform/storage/streammemory.h"

#include "support/files.h"
#include "support/permissions.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cstring>

using namespace platform;
using namespace storagetesting;

namespace {

// A failure is recorded with its code in hexadecimal and gives a null pointer. It does not end the
// test, and the callers use the result without looking at it.
ComponentPtr<IStorage> createFile(const QString& path, std::uint32_t mode = kTransacted)
{
    auto root = CompoundFile::create(path, mode);
    EXPECT_TRUE(root) << std::hex << root.error();
    return root ? *root : ComponentPtr<IStorage>();
}

ComponentPtr<IStorage> openFile(const QString& path, std::uint32_t mode = kTransacted)
{
    auto root = CompoundFile::open(path, mode);
    EXPECT_TRUE(root) << std::hex << root.error();
    return root ? *root : ComponentPtr<IStorage>();
}

QMap<QString, QByteArray> fileTree(const QString& path)
{
    // The exclusive mode makes this fail while another root of the same file is alive. The root
    // opened here is a temporary and is released when the statement ends, so the file is free
    // again for the caller.
    return describe(*openFile(path, STGM_READ | STGM_SHARE_EXCLUSIVE).get());
}

struct stat statusOf(const QString& path)
{
    struct stat status = {};
    // If the file cannot be looked at, the failure is recorded and the zeroed structure is
    // returned, so its fields can still be read.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status;
}

ino_t inodeOf(const QString& path)
{
    // A commit that replaces the file gives its path another inode, while one that leaves the file
    // alone keeps the number. The tests compare these rather than times, which may be too coarse
    // for two quick commits.
    return statusOf(path).st_ino;
}

mode_t permissionsOf(const QString& path)
{
    return statusOf(path).st_mode & 0777;
}

} // namespace

TEST(CompoundFile, KeepsNestedStoragesAndStreamsOfEverySizeAcrossCommitAndReopening)
{
    const QString path = support::scratchPath("tree.cfb");
    const auto tree = sampleTree();
    {
        auto root = createFile(path);
        writeTree(*root.get(), tree);
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(fileTree(path), tree);
    // Compound files are laid out in sectors, so the length has to be a multiple of 512.
    EXPECT_EQ(QFileInfo(path).size() % 512, 0);

    // A file read and written again is the same file.
    const QByteArray written = support::readFile(path);
    {
        auto root = openFile(path);
        // Makes a stream and takes it away again, so that the commit follows real changes although
        // the tree is as it was.
        writeStream(*root.get(), "touched", {});
        ASSERT_EQ(root->destroyElement("touched"), 0);
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(support::readFile(path), written);
}

TEST(CompoundFile, StreamsReadLateGiveTheBytesOfTheirLastCommit)
{
    const QString path = support::scratchPath("tree.cfb");
    auto tree = sampleTree();
    {
        auto root = createFile(path);
        writeTree(*root.get(), tree);
        ASSERT_EQ(root->commit(), 0);
    }
    auto root = openFile(path);

    // Written over before it was ever read, then reverted: the bytes come from the file.
    writeStream(*root.get(), "ρεύμα 100000", "short");
    // Drops the text "short", which had never reached the file.
    ASSERT_EQ(root->revert(), 0);
    {
        auto stream = root->openStream("ρεύμα 100000", kReadWrite);
        ASSERT_TRUE(stream);
        EXPECT_EQ(readAll(*stream), tree.value("ρεύμα 100000"));
    }

    // A change through a sub-storage, and a commit that replaces the file while most of its
    // streams were never read.
    {
        auto setup = root->openStorage("Setup", kTransacted);
        ASSERT_TRUE(setup);
        writeStream(*setup->get(), "ρεύμα 4097", "changed");
        // Hands the change to the root alone; the file gets it with the root's own commit below.
        ASSERT_EQ((*setup)->commit(), 0);
    }
    tree["Setup/ρεύμα 4097"] = "changed";
    ASSERT_EQ(root->commit(), 0);
    // Reads through the root that has just replaced its file. Streams that were not read before
    // now have to come from the right place, not from stale positions in the former file.
    EXPECT_EQ(describe(*root.get()), tree);
    root = {};
    EXPECT_EQ(fileTree(path), tree);
}

TEST(CompoundFile, ReachesTheFileOnlyWhenTheRootCommits)
{
    const QString path = support::scratchPath("profile");
    {
        auto root = createFile(path);
        writeStream(*root.get(), "kept", "first");
        ASSERT_EQ(root->commit(), 0);
        // From here on the root does not commit again, so neither this text nor the sub-storage,
        // though committed itself, may reach the file.
        writeStream(*root.get(), "kept", "second");
        auto setup = root->createStorage("Setup", kTransacted);
        ASSERT_TRUE(setup);
        writeStream(*setup->get(), "EncodedSetup", "in the sub-storage");
        ASSERT_EQ((*setup)->commit(), 0);
    }
    EXPECT_EQ(fileTree(path), (QMap<QString, QByteArray>{{"kept", "first"}}));

    {
        auto root = openFile(path);
        auto setup = root->createStorage("Setup", kTransacted);
        ASSERT_TRUE(setup);
        writeStream(*setup->get(), "EncodedSetup", "published");
        // In spite of its name this stream is published: it was written before the sub-storage's
        // commit, and the root's commit follows.
        writeStream(*setup->get(), "Discarded", "with the sub-storage");
        ASSERT_EQ((*setup)->commit(), 0);
        // Written after the sub-storage handed its state to the root, so the root's commit does
        // not include it.
        writeStream(*setup->get(), "Late", "after its commit");
        ASSERT_EQ(root->commit(), 0);
    }
    // A storage appears in the map under its path with a closing slash and an empty value.
    EXPECT_EQ(fileTree(path),
              (QMap<QString, QByteArray>{{"kept", "first"},
                                         {"Setup/", {}},
                                         {"Setup/Discarded", "with the sub-storage"},
                                         {"Setup/EncodedSetup", "published"}}));
}

TEST(CompoundFile, RevertReturnsToTheLastCommitAndInvalidatesWhatWasOpenBelow)
{
    const QString path = support::scratchPath("profile");
    auto root = createFile(path);
    writeStream(*root.get(), "stream", "committed");
    ASSERT_EQ(root->commit(), 0);

    auto setup = root->createStorage("Setup", kTransacted);
    auto stream = root->openStream("stream", kReadWrite);
    ASSERT_TRUE(setup && stream);
    ASSERT_EQ((*stream)->write("X", 1), 0);
    // Takes back the "X" and the new storage. Both objects opened before it become unusable, even
    // the stream whose element still exists in the last commit.
    ASSERT_EQ(root->revert(), 0);

    std::uint64_t size = 0;
    EXPECT_EQ((*stream)->size(size), STG_E_REVERTED);
    EXPECT_EQ((*stream)->write("Y", 1), STG_E_REVERTED);
    EXPECT_EQ((*setup)->createStream("a", kReadWrite).error(), STG_E_REVERTED);
    EXPECT_EQ(describe(*root.get()), (QMap<QString, QByteArray>{{"stream", "committed"}}));

    // A transacted sub-storage reverts to what its parent holds.
    auto again = root->createStorage("Setup", kTransacted);
    ASSERT_TRUE(again);
    writeStream(*again->get(), "one", "1");
    ASSERT_EQ((*again)->commit(), 0);
    writeStream(*again->get(), "two", "2");
    // Goes back to "one", which the parent holds from the commit just above, although the root
    // itself has not written it to the file.
    ASSERT_EQ((*again)->revert(), 0);
    EXPECT_EQ(describe(*again->get()), (QMap<QString, QByteArray>{{"one", "1"}}));
}

TEST(CompoundFile, DirectStoragesWriteIntoTheirTransaction)
{
    const QString path = support::scratchPath("profile");
    {
        auto root = createFile(path);
        auto setup = root->createStorage("Setup", kTransacted);
        ASSERT_TRUE(setup);
        // This storage has no transaction of its own: what is written through it belongs to
        // "Setup" at once and needs no commit here, but still waits for those of "Setup" and the
        // root.
        auto direct = (*setup)->createStorage("Direct", kReadWrite);
        ASSERT_TRUE(direct);
        writeStream(*direct->get(), "stream", "direct");
        *direct = {};
        ASSERT_EQ((*setup)->commit(), 0);
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(fileTree(path).value("Setup/Direct/stream"), "direct");

    // A direct root writes its changes when it is released.
    {
        // Without the transacted flag there is nothing to commit; the end of the block releases
        // the root, and that writes the file.
        auto root = openFile(path, kReadWrite);
        ASSERT_EQ(root->destroyElement("Setup"), 0);
        writeStream(*root.get(), "plain", "written at release");
    }
    EXPECT_EQ(fileTree(path), (QMap<QString, QByteArray>{{"plain", "written at release"}}));
}

TEST(CompoundFile, ACommitWithoutChangesLeavesTheFileAlone)
{
    const QString path = support::scratchPath("profile");
    auto root = createFile(path);
    writeStream(*root.get(), "stream", "content");
    ASSERT_EQ(root->commit(), 0);
    const ino_t written = inodeOf(path);

    auto setup = root->createStorage("Setup", kTransacted);
    ASSERT_TRUE(setup);
    ASSERT_EQ((*setup)->commit(), 0);
    ASSERT_EQ(root->commit(), 0);
    const ino_t withStorage = inodeOf(path);
    // Proves that the inode does change when there is something new, here an empty storage.
    // Without this the equality at the end would say nothing.
    EXPECT_NE(withStorage, written);

    // The same two commits as before, now with nothing changed in between, must not replace the
    // file.
    ASSERT_EQ((*setup)->commit(), 0);
    ASSERT_EQ(root->commit(), 0);
    EXPECT_EQ(inodeOf(path), withStorage);
}

TEST(CompoundFile, ACommitOfTheBytesThatTheFileHoldsLeavesItAloneUnlessTheFileWasReplaced)
{
    const QString path = support::scratchPath("profile");
    auto root = createFile(path);
    writeStream(*root.get(), "stream", "content");
    ASSERT_EQ(root->commit(), 0);
    const ino_t written = inodeOf(path);

    // The stream written over with what it held.
    writeStream(*root.get(), "stream", "content");
    // The stream was written to, but the resulting bytes equal those in the file, so no new file
    // is put in place.
    ASSERT_EQ(root->commit(), 0);
    EXPECT_EQ(inodeOf(path), written);

    writeStream(*root.get(), "stream", "changed");
    ASSERT_EQ(root->commit(), 0);
    const ino_t changed = inodeOf(path);
    EXPECT_NE(changed, written);

    // Another program put a file of its own in its place: the commit writes the root's bytes.
    support::writeFile(path + u".other"_qs, "not a compound file");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(path + u".other"_qs, path));
    // The root's content is what it wrote last, so a comparison with its own memory would find
    // nothing to do. The file at the path is another one by now, and the commit has to replace it.
    writeStream(*root.get(), "stream", "changed");
    ASSERT_EQ(root->commit(), 0);
    root = {};
    EXPECT_EQ(fileTree(path).value("stream"), "changed");
}

TEST(CompoundFile, ReplacingAFileKeepsItUntilTheFirstCommit)
{
    const QString path = support::scratchPath("profile");
    {
        auto root = createFile(path);
        writeStream(*root.get(), "old", "content");
        ASSERT_EQ(root->commit(), 0);
    }
    // Creating over an existing file needs STGM_CREATE; without it the call is refused.
    EXPECT_EQ(CompoundFile::create(path, kTransacted).error(), STG_E_FILEALREADYEXISTS);
    {
        auto root = createFile(path, kTransacted | STGM_CREATE);
        // The new root is empty at once while the old content still stands in the file. Released
        // without a commit, it leaves that content there.
        EXPECT_EQ(describe(*root.get()), (QMap<QString, QByteArray>{}));
    }
    EXPECT_EQ(fileTree(path).value("old"), "content");
    {
        auto root = createFile(path, kTransacted | STGM_CREATE);
        // Nothing was written to this root, yet its first commit has to replace the old file with
        // an empty one.
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(fileTree(path), (QMap<QString, QByteArray>{}));
}

TEST(CompoundFile, AFileMadeHereIsItsOwnersAloneAndAnotherKeepsItsPermissions)
{
    // With this mask a file made with the usual 0666 would become 0644, so a result of 0600 is
    // owed to the compound file and not to the environment. The mask belongs to the whole process,
    // hence the former one is put back at the end.
    const mode_t umask = ::umask(022);
    const QString made = support::scratchPath("made");
    {
        auto root = createFile(made);
        // The file exists before the first commit and must be private from then on, not just once
        // it has content.
        EXPECT_EQ(permissionsOf(made), 0600u);
        writeStream(*root.get(), "password", "secret");
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(permissionsOf(made), 0600u);

    const QString shared = support::scratchPath("shared");
    {
        auto root = createFile(shared);
        // Changes the permissions while the root is open. The commit puts a new file in place and
        // has to give it 0640 rather than the 0600 of a fresh one.
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
        writeStream(*root.get(), "stream", "content");
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(permissionsOf(shared), 0640u);
    ::umask(umask);
}

TEST(CompoundFile, OpeningGivesTheCodeOfWhatIsInTheWay)
{
    const QString folder = support::scratchPath("files");
    QDir().mkpath(folder);
    support::writeFile(folder + "/text", "no compound file, but long enough to have a header");
    support::writeFile(folder + "/empty", "");
    // Differs from "text" in its first eight bytes. That is enough to be taken for a compound
    // file, so its shortness is reported as damage and not as a foreign file.
    support::writeFile(folder + "/cut", QByteArray::fromHex("D0CF11E0A1B11AE1") + "short");

    const struct
    {
        QString name;
        StorageStatus status;
    } cases[] = {
        {"missing", STG_E_FILENOTFOUND},   {"no folder/file", STG_E_PATHNOTFOUND},
        {"text", STG_E_FILEALREADYEXISTS}, {"empty", STG_E_FILEALREADYEXISTS},
        {"cut", STG_E_DOCFILECORRUPT},     {".", STG_E_ACCESSDENIED},
    };
    // Goes through the cases in one folder. A missing file and a missing folder on the way to it
    // give different codes, and "." opens the folder itself, which is no file.
    for (const auto& test : cases) {
        EXPECT_EQ(CompoundFile::open(folder + '/' + test.name, kTransacted).error(), test.status)
            << test.name.toStdString();
    }
    EXPECT_EQ(CompoundFile::create(folder + "/no folder/file", kTransacted).error(),
              STG_E_PATHNOTFOUND);
    // The same file without the extra flag gave STG_E_FILEALREADYEXISTS above, so the mode is
    // judged before the content is.
    EXPECT_EQ(CompoundFile::open(folder + "/text", kTransacted | STGM_CREATE).error(),
              STG_E_INVALIDFLAG);
    EXPECT_EQ(CompoundFile::open(folder + "/text", 0x3).error(), STG_E_INVALIDFLAG);
}

TEST(CompoundFile, OneOpenerAtATimeInTheProcessHoweverThePathIsSpeltOrLinked)
{
    const QString path = support::scratchPath("profile");
    auto root = createFile(path);
    // For /a/b/profile this gives /a/b/./../b/profile: the same file with different text, so
    // comparing path strings would not find the clash.
    const QString otherSpelling =
        QFileInfo(path).path() + "/./../" + QFileInfo(path).dir().dirName() + "/profile";
    EXPECT_EQ(CompoundFile::open(path, kTransacted).error(), STG_E_SHAREVIOLATION);
    // Even an opener that wants to read is turned away while the root is alive.
    EXPECT_EQ(CompoundFile::open(otherSpelling, STGM_READ | STGM_SHARE_DENY_WRITE).error(),
              STG_E_SHAREVIOLATION);
    EXPECT_EQ(CompoundFile::create(path, kTransacted | STGM_CREATE).error(), STG_E_SHAREVIOLATION);
    const QString link = support::scratchPath("link");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(CompoundFile::open(link, kTransacted).error(), STG_E_SHAREVIOLATION);

    // An object opened below the root keeps it, and the file, until it is released too.
    auto stream = root->createStream("s", kReadWrite);
    ASSERT_TRUE(stream);
    // The root's pointer is gone, but the open stream still keeps the file taken, as the next line
    // shows.
    root = {};
    EXPECT_EQ(CompoundFile::open(path, kTransacted).error(), STG_E_SHAREVIOLATION);
    *stream = {};
    EXPECT_TRUE(CompoundFile::open(otherSpelling, kTransacted));
}

TEST(CompoundStorage, AnOpenElementCanBeNeitherOpenedAgainNorRenamedNorDestroyed)
{
    auto root = createFile(support::scratchPath("profile"));
    auto stream = root->createStream("stream", kReadWrite);
    auto storage = root->createStorage("storage", kTransacted);
    ASSERT_TRUE(stream && storage);

    // Names are matched without regard to case, so this is the stream already open, not another
    // one.
    EXPECT_EQ(root->openStream("STREAM", kReadWrite).error(), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->openStorage("storage", kReadWrite).error(), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->createStream("stream", kReadWrite | STGM_CREATE).error(), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->renameElement("stream", "other"), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->destroyElement("storage"), STG_E_ACCESSDENIED);

    *stream = {};
    *storage = {};
    // The same calls as above succeed once the two objects are released, so it was their being
    // open that stood in the way.
    EXPECT_EQ(root->renameElement("stream", "other"), 0);
    EXPECT_EQ(root->destroyElement("storage"), 0);
    EXPECT_TRUE(root->openStream("OTHER", kReadWrite));
}

TEST(CompoundStorage, RefusesBadNamesModesAndMissingElements)
{
    auto root = createFile(support::scratchPath("profile"));
    writeStream(*root.get(), "Setup", "a stream");
    // The storage returned here is released at the end of the statement, so "Folder" exists but is
    // not open in the checks that follow.
    ASSERT_TRUE(root->createStorage("Folder", kReadWrite));

    // A name has at most 31 UTF-16 units, as the format gives it 64 bytes with a closing zero. The
    // letter takes two bytes in UTF-8, so a limit counted in those would refuse this name. One
    // more letter, as in the loop, is too long.
    const QString longest(31, u'ω');
    EXPECT_TRUE(root->createStream(longest, kReadWrite));
    for (const QString& name : {QString(), longest + 'x', QString("a/b"), QString("a\\b"),
                                QString("a:b"), QString("a!b")})
        EXPECT_EQ(root->createStream(name, kReadWrite).error(), STG_E_INVALIDNAME) << name.size();

    EXPECT_EQ(root->createStream("SETUP", kReadWrite).error(), STG_E_FILEALREADYEXISTS);
    // Streams and storages share one set of names, so a storage cannot take the name of a stream,
    // whatever its case.
    EXPECT_EQ(root->createStorage("setup", kReadWrite).error(), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->openStream("missing", kReadWrite).error(), STG_E_FILENOTFOUND);
    // An element of the other kind counts as not found.
    EXPECT_EQ(root->openStream("Folder", kReadWrite).error(), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->openStorage("Setup", kReadWrite).error(), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->destroyElement("missing"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->renameElement("missing", "new"), STG_E_FILENOTFOUND);
    // A rename onto a name in use gives access denied, unlike a creation, which reports that the
    // element exists.
    EXPECT_EQ(root->renameElement("Setup", "folder"), STG_E_ACCESSDENIED);

    // "Setup" exists and can be opened, so these refusals are owed to the mode alone.
    EXPECT_EQ(root->openStream("Setup", STGM_READWRITE).error(), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->openStream("Setup", kTransacted).error(), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->openStream("Setup", kReadWrite | STGM_CREATE).error(), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->commit(0x80), STG_E_INVALIDFLAG);
}

TEST(CompoundStorage, ACommitOverAFileThatMayNotBeChangedIsRefusedAsAccessDenied)
{
    const QString path = support::scratchPath("profile");
    auto root = createFile(path);
    writeStream(*root.get(), "stream", "content");
    ASSERT_EQ(root->commit(), 0);
    writeStream(*root.get(), "other", "more");
    const QByteArray before = support::readFile(path);
    {
        // Another program made the file immutable after it was opened: its folder takes the new
        // file, the file itself refuses the rename over it.
        const support::Immutable held(path);
        // Stops here if the file could not be made immutable, since the commit would then succeed
        // and the check below would mislead.
        ASSERT_TRUE(held.made());
        EXPECT_EQ(root->commit(), STG_E_ACCESSDENIED);
    }
    EXPECT_EQ(support::readFile(path), before);
}

TEST(CompoundStorage, ReadOnlyObjectsRefuseChanges)
{
    const QString path = support::scratchPath("profile");
    {
        auto root = createFile(path);
        writeStream(*root.get(), "stream", "content");
        ASSERT_EQ(root->commit(), 0);
    }
    auto root = openFile(path, STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED);
    // Changes are refused at the call itself, not saved up to fail at the commit.
    EXPECT_EQ(root->createStream("new", kReadWrite).error(), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->openStream("stream", kReadWrite).error(), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->destroyElement("stream"), STG_E_ACCESSDENIED);
    auto stream = root->openStream("stream", STGM_READ | STGM_SHARE_EXCLUSIVE);
    ASSERT_TRUE(stream);
    EXPECT_EQ((*stream)->write("x", 1), STG_E_ACCESSDENIED);
    EXPECT_EQ((*stream)->setSize(0), STG_E_ACCESSDENIED);
    EXPECT_EQ(readAll(*stream), "content");
}

TEST(CompoundStorage, ListsByLengthThenUpperCaseAndFindsInAnyCase)
{
    auto root = createFile(support::scratchPath("profile"));
    for (const char16_t* name : {u"b", u"ab", u"A", u"Ba", u"αβ", u"aB0", u"Γ"})
        writeStream(*root.get(), QString::fromUtf16(name), QString::fromUtf16(name).toUtf8());

    QStringList names;
    for (const StorageElement& element : *root->elements())
        names << element.name;
    // Shorter names come first, and equal lengths are compared in upper case: "ab" stands before
    // "Ba" because AB precedes BA, whereas a plain comparison would put the capital B first.
    EXPECT_EQ(names, QStringList({"A", "b", "Γ", "ab", "Ba", "αβ", "aB0"}));

    auto stream = root->openStream(QString::fromUtf16(u"ΑΒ"), kReadWrite);
    ASSERT_TRUE(stream);
    EXPECT_EQ(readAll(*stream), QString::fromUtf16(u"αβ").toUtf8());
}

TEST(CompoundStorage, FindsEveryElementLeftAfterManyAreDestroyedAndRenamed)
{
    const QString path = support::scratchPath("profile");
    auto root = createFile(path);
    QMap<QString, QByteArray> expected;
    for (int index = 0; index < 3000; ++index) {
        const QString name = QString("Element%1").arg(index);
        writeStream(*root.get(), name, QByteArray::number(index));
        expected.insert(name, QByteArray::number(index));
    }
    // Every third destroyed and every seventh renamed, in an order that shares nothing with the
    // order they were made in, so that elements move back into the places freed in front of them.
    QStringList gone;
    // A fixed start makes the sequence the same in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition.
    std::uint32_t state = 12345;
    for (int step = 0; step < 3000; ++step) {
        state = state * 1103515245u + 12345u;
        // The lowest eight bits are dropped because they repeat after few steps in a generator of
        // this kind. The first step gives the state 3554416254, shifted 13884438, and so
        // Element438.
        const QString name = QString("Element%1").arg((state >> 8) % 3000);
        // Numbers come up more than once; a name that was destroyed or renamed earlier is passed
        // over.
        if (!expected.contains(name))
            continue;
        // The step counts here, not the element: steps 0, 3 and 6 destroy, 7 and 14 rename, and 21
        // destroys since this test comes first. The lower-case name also tries the search in
        // another case.
        if (step % 3 == 0) {
            ASSERT_EQ(root->destroyElement(name.toLower()), 0) << qPrintable(name);
            expected.remove(name);
            gone << name;
        } else if (step % 7 == 0) {
            // The prefix keeps a renamed element from being picked again, so the names in `gone`
            // never come back into use.
            const QString renamed = "R" + name;
            ASSERT_EQ(root->renameElement(name, renamed), 0) << qPrintable(name);
            expected.insert(renamed, expected.take(name));
            gone << name;
        }
    }

    for (const QString& name : gone)
        EXPECT_EQ(root->openStream(name, kReadWrite).error(), STG_E_FILENOTFOUND);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Looks for the survivors one by one in upper case; the comparison with describe()
        // afterwards also shows that no other element is left.
        auto stream = root->openStream(it.key().toUpper(), kReadWrite);
        ASSERT_TRUE(stream) << qPrintable(it.key());
        EXPECT_EQ(readAll(*stream), it.value());
    }
    EXPECT_EQ(describe(*root.get()), expected);
    ASSERT_EQ(root->commit(), 0);
    root = {};
    EXPECT_EQ(fileTree(path), expected);
}

TEST(CompoundStream, GrowsCutsAndSeeksInTheFile)
{
    const QString path = support::scratchPath("profile");
    {
        auto root = createFile(path);
        auto stream = root->createStream("s", kReadWrite);
        ASSERT_TRUE(stream);
        ASSERT_EQ((*stream)->write("abcdef", 6), 0);
        ASSERT_EQ((*stream)->setSize(5000), 0);
        // Two bytes before the end of 5000 is offset 4998, so "yz" fills the last two bytes and
        // the size stays the same.
        ASSERT_EQ((*stream)->seek(-2, SeekOrigin::End), 0);
        ASSERT_EQ((*stream)->write("yz", 2), 0);
        std::uint64_t size = 0;
        ASSERT_EQ((*stream)->size(size), 0);
        EXPECT_EQ(size, 5000u);
        ASSERT_EQ((*stream)->commit(STGC_OVERWRITE), 0);
        ASSERT_EQ(root->commit(), 0);
    }
    // The bytes gained by growing read as zeros: 5000 less the 6 in front and the 2 at the end
    // leaves 4992.
    const QByteArray expected = "abcdef" + QByteArray(4992, '\0') + "yz";
    EXPECT_EQ(fileTree(path).value("s"), expected);
}

TEST(CompoundStream, WorksOnItsBytesInPlaceAsItsModeAllows)
{
    const QString path = support::scratchPath("profile");
    {
        auto root = createFile(path);
        writeStream(*root.get(), "stream", "content");
        ASSERT_EQ(root->commit(), 0);
    }
    // Writes two bytes and returns that number, which may be less than the room it was offered.
    const auto fill = [](char* where) {
        std::memcpy(where, "ED", 2);
        return std::uint32_t(2);
    };
    {
        auto root = openFile(path);
        {
            auto stream = root->openStream("stream", kReadWrite);
            ASSERT_TRUE(stream);
            auto memory = stream->as<IStreamMemory>();
            ASSERT_TRUE(memory);
            // The bytes are still in the file until they are first used.
            QByteArrayView unread;
            ASSERT_EQ(memory->unread(unread), 0);
            EXPECT_EQ(unread, "content");
            // Makes room without changing the length: the stream ends up with 9 bytes, not 1000.
            ASSERT_EQ(memory->reserve(1000), 0);
            ASSERT_EQ((*stream)->seek(7, SeekOrigin::Start), 0);
            std::uint32_t done = 0;
            // Offers room for 4 bytes at offset 7, the end of "content". The stream grows by the 2
            // that `fill` reports, which gives "contentED".
            ASSERT_EQ(memory->writeInPlace(4, fill, &done), 0);
            EXPECT_EQ(done, 2u);
        }
        {
            // The first stream was released with its block, without which this second opening
            // would be refused.
            auto writeOnly = root->openStream("stream", STGM_WRITE | STGM_SHARE_EXCLUSIVE);
            ASSERT_TRUE(writeOnly);
            // Starts with some text so that the check below can tell an emptied view from one left
            // untouched.
            QByteArrayView unread = "stale";
            EXPECT_EQ(writeOnly->as<IStreamMemory>()->unread(unread), STG_E_ACCESSDENIED);
            EXPECT_TRUE(unread.isEmpty());
        }
        ASSERT_EQ(root->commit(), 0);
    }
    EXPECT_EQ(fileTree(path).value("stream"), "contentED");

    auto root = openFile(path, STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED);
    auto stream = root->openStream("stream", STGM_READ | STGM_SHARE_EXCLUSIVE);
    ASSERT_TRUE(stream);
    auto memory = stream->as<IStreamMemory>();
    // Even making room counts as a change and is refused on a stream opened for reading.
    EXPECT_EQ(memory->reserve(1000), STG_E_ACCESSDENIED);
    EXPECT_EQ(memory->writeInPlace(4, fill), STG_E_ACCESSDENIED);
    EXPECT_EQ(readAll(*stream), "contentED");
}
