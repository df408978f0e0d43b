/*
 * Tests the payload: an archive appended to a program file behind a marker, or else plain folders
 * beside that program. The helpers build small 7z archives in memory, attach them to a made-up
 * program and list an unpacked tree as text. CInstallerPayload is opened first, then given its
 * unpack folder, and only then asked to unpack or to copy files. The last test runs the real
 * installer program as a separate process and judges it by its exit code and error text.
 */
#include "installer/payload/installerpayload.h"

#include "platform/resolver.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace installer;

namespace {

/// A 7z archive of the entries, each a name and its bytes, written by libarchive so that any
/// name can be given.
QByteArray sevenZip(const QList<std::pair<QString, QByteArray>>& entries)
{
    // libarchive writes straight into this block of 4 MiB (1 << 22 bytes), which sets the limit
    // for a test archive; `used` receives the length written.
    QByteArray buffer(1 << 22, '\0');
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    archive_write_open_memory(writer, buffer.data(), size_t(buffer.size()), &used);
    for (const auto& [name, data] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size must be set before the header is written, as the writer accepts no more data
        // for the entry than is declared here.
        archive_entry_set_size(entry, data.size());
        archive_write_header(writer, entry);
        archive_write_data(writer, data.constData(), size_t(data.size()));
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive, so `used` is final only after this call and the
    // buffer is cut afterwards.
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.truncate(qsizetype(used));
    return buffer;
}

QString programWith(const QByteArray& tail, const QString& name = "setup")
{
    // The name serves for both folder and file, so programs with different names do not share a
    // folder. The literal is split after \x7F because the E that follows is a hex digit and would
    // be read as part of the escape.
    return support::writeFile(support::scratchPath(name + "/" + name),
                              QByteArray("\x7F"
                                         "ELF program bytes")
                                  + tail);
}

QStringList treeOf(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Each line is the relative path, "=" and the contents, so trees under different folders
        // can be compared. Empty folders do not appear.
        files.append(QDir(folder).relativeFilePath(path) + "=" + support::readFile(path));
    }
    // QDirIterator promises no order, so the lines are sorted before comparison.
    files.sort();
    return files;
}

} // namespace

TEST(Payload, TheArchiveStartsAfterTheFirstMarkerAndEntriesMatchAtASeparator)
{
    EXPECT_EQ(payloadMarker().toHex(), "5061796c6f6164b67c9eb0153ac92141");
    // 701.png comes first on purpose: its name ends in "1.png", so a match that ignored the
    // separator would return "seven-o-one" for "1.png".
    const QByteArray archive = sevenZip({{"Installer/Graphic/701.png", "seven-o-one"},
                                         {"Installer/Graphic/1.png", "one"},
                                         {"Installer/Graphic/Skin.icf", "skin"}});
    // The second marker is followed by junk, so a search that took the last marker would find no
    // archive there.
    CInstallerPayload payload(programWith(payloadMarker() + archive + payloadMarker() + "junk"));
    ASSERT_EQ(payload.Open(), kPayloadDone);
    QByteArray data;
    EXPECT_EQ(payload.ReadToMemory("1.png", data), kPayloadDone);
    EXPECT_EQ(data, "one");
    // Backslashes match the archive's forward slashes, and upper and lower case count as the same.
    EXPECT_EQ(payload.ReadToMemory("installer\\graphic\\skin.icf", data), kPayloadDone);
    EXPECT_EQ(data, "skin");
    EXPECT_EQ(payload.ReadToMemory("missing.png", data), kPayloadNotFound);

    CInstallerPayload without(programWith("no archive here", "plain"));
    EXPECT_EQ(without.Open(), kPayloadNoArchive);
}

TEST(Payload, UnpackingWritesTheTreeThatSevenZipWritesAndNothingOutsideItsFolder)
{
    const QByteArray archive = sevenZip(
        {{"Installer/Configuration.icf", "config"}, {"Packages/Suite/Setup/suite.msi", "package"}});
    const QString program = programWith(payloadMarker() + archive);
    CInstallerPayload payload(program);
    ASSERT_EQ(payload.Open(), kPayloadDone);
    const QString ours = support::scratchPath("ours");
    payload.SetUnpackFolder(ours);
    ASSERT_EQ(payload.UnpackAll(), kPayloadDone);

    const QString theirs = support::scratchPath("theirs");
    const QString archiveFile = support::writeFile(support::scratchPath("payload.7z"), archive);
    // The 7z program supplies the expected tree from the same archive bytes; its -o option takes
    // the folder without a space.
    ASSERT_EQ(support::run("7z", {"x", "-o" + theirs, archiveFile}).exitCode, 0);
    EXPECT_EQ(treeOf(ours), treeOf(theirs));

    // One name climbs a level, one is absolute, and one enters a folder and then climbs two
    // levels.
    for (const QString& name :
         {QString("../escaped.txt"), QString("/tmp/absolute.txt"), QString("a/../../up.txt")}) {
        CInstallerPayload hostile(
            programWith(payloadMarker() + sevenZip({{"fine.txt", "x"}, {name, "bad"}}), "hostile"));
        ASSERT_EQ(hostile.Open(), kPayloadDone);
        // Unpacking one level below "hostile" makes the checks exact: "../escaped.txt" and
        // "a/../../up.txt" would both land directly in "hostile".
        const QString folder = support::scratchPath("hostile/unpacked");
        hostile.SetUnpackFolder(folder);
        EXPECT_EQ(hostile.UnpackAll(), kPayloadOtherFailure) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(support::scratchPath("hostile/escaped.txt")));
        EXPECT_FALSE(QFileInfo::exists("/tmp/absolute.txt"));
        EXPECT_FALSE(QFileInfo::exists(support::scratchPath("hostile/up.txt")));
    }
}

TEST(Payload, WithoutAnArchiveFilesComeFromBesideTheProgramAndAreCopiedIntoTheCache)
{
    const QString program = programWith("no archive", "folder");
    const QString beside = QFileInfo(program).path();
    support::writeFile(beside + "/Installer/Configuration.icf", "from the folder");
    CInstallerPayload payload(program);
    // kPayloadNoArchive does not end the work here: the object goes on with the folders beside the
    // program.
    ASSERT_EQ(payload.Open(), kPayloadNoArchive);
    EXPECT_TRUE(payload.UsesFolders());
    const QString cache = support::scratchPath("cache");
    payload.SetUnpackFolder(cache);
    QByteArray bytes;
    EXPECT_EQ(payload.ReadFile("Configuration.icf", "Installer\\", bytes, false), kPayloadDone);
    EXPECT_EQ(bytes, "from the folder");
    // Reading also leaves a copy in the unpack folder, under the same relative path.
    EXPECT_EQ(support::readFile(cache + "/Installer/Configuration.icf"), "from the folder");

    EXPECT_EQ(payload.WriteTextFile("notes.txt", "Installer\\", "ab"), kPayloadDone);
    EXPECT_EQ(payload.AppendTextFile("notes.txt", "Installer\\", "c"), kPayloadDone);
    // The text is stored as UTF-16, low byte first: 2 bytes of byte order mark plus 3 characters
    // of 2 bytes make 8. Appending must not add a second mark. The length is passed because the
    // bytes contain zeros.
    EXPECT_EQ(support::readFile(cache + "/Installer/notes.txt"), QByteArray("\xFF\xFE"
                                                                            "a\0b\0c\0",
                                                                            8));
    EXPECT_FALSE(QFile::permissions(cache + "/Installer/notes.txt") & QFile::WriteOwner);
}

TEST(Payload, TheUnpackingProgramRefusesAHostileOrCutArchiveWithItsText)
{
    const QByteArray program = support::readFile(platform::findProgram("installer"));
    const QByteArray whole = sevenZip({{"Installer/Configuration.icf", QByteArray(5000, 'c')},
                                       {"Packages/Suite/Setup/suite.msi", QByteArray(50000, 'p')}});
    const std::pair<const char*, QByteArray> faulty[] = {
        {"hostile", payloadMarker() + sevenZip({{"fine.txt", "x"}, {"../x", "outside"}})},
        {"cut", payloadMarker() + whole.left(whole.size() / 2)},
    };
    for (const auto& [name, tail] : faulty) {
        const QString setup = support::writeFile(
            support::scratchPath(QString(name) + "/KavrelSetup"), program + tail);
        // The new file needs the execute permission before it can be run.
        QFile::setPermissions(setup, QFile::permissions(setup) | QFile::ExeOwner);
        const QString folder = support::scratchPath(QString(name) + "/dir");
        const support::Finished unpacked = support::run(setup, {"/UNPACK=" + folder});
        EXPECT_NE(unpacked.exitCode, 0) << name;
        EXPECT_TRUE(unpacked.errors.contains("Unpacking failed."))
            << name << unpacked.errors.toStdString();
        // The unpack folder is "dir" inside the case's own folder, so the entry "../x" would
        // appear here.
        EXPECT_FALSE(QFileInfo::exists(support::scratchPath(QString(name) + "/x"))) << name;
    }
}
