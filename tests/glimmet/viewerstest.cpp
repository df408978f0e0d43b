/*
 * Drives the viewers from registry entry to started program, and the registry helper on its own.
 * The viewer tests first store a program's name and open command, or leave them out. A transfer
 * log written to the scratch folder then says which files to show, and Launch turns it into a play
 * list for a script that keeps what it received. The helper tests store typed values and compare
 * raw bytes, search results and what a failed call leaves behind. Some tests count on keys being
 * absent, so the registry must not carry over entries from another test.
 */
#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "glimmet/viewers/registryhelper.h"
#include "glimmet/viewers/viewerexplorer.h"
#include "glimmet/viewers/viewerirfan.h"
#include "glimmet/viewers/viewerwmp.h"
#include "platform/registry.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

// The default value of this key is the display name, and that of the command key below it is the
// program. The tests store both under the machine root, but the slide show's under the user root.
const QString kPlayerKey = u"SOFTWARE\\Clients\\Media\\Windows Media Player"_qs;
const QString kPlayerCommandKey = kPlayerKey + u"\\shell\\open\\command"_qs;
const QString kSlideShowKey = u"Software\\Classes\\IrfanView"_qs;

/// A player that keeps a copy of the file it is given beside itself.
QString makeFakePlayer(const QString& folder)
{
    const QString player = folder + u"/fake player"_qs;
    // The copy gets its final name only by the move, so a test that sees ".received" can read a
    // complete file. The script's own path in $0 puts it next to the player.
    support::writeFile(player,
                       "#!/bin/sh\ncp \"$1\" \"$0.tmp\" && mv \"$0.tmp\" \"$0.received\"\n");
    QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return player;
}

// Writes one entry per path; a null path becomes an entry without a path attribute. Paths go in
// unescaped, so they must hold no XML special characters, and logFolder must end in a slash
// because the file name is appended directly.
void writeLog(const QString& logFolder, const QStringList& paths)
{
    QByteArray files;
    for (const QString& path : paths)
        files += path.isNull() ? "<file/>" : "<file path=\"" + path.toUtf8() + "\"/>\n";
    QDir().mkpath(logFolder);
    support::writeFile(logFolder + u"TransferLog.xml"_qs,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<transfer-log>\n"
                       "<previous-transfer>\n"
                           + files + "</previous-transfer>\n</transfer-log>\n");
}

// Both folders end in a slash because file names are appended to them directly; the target does
// not. Its spaces and Cyrillic letters check that a path passes through the log and the play list
// unchanged.
class Viewers : public testing::Test
{
protected:
    QString listFolder() const { return scratch.path() + u"/lists/"_qs; }
    QString logFolder() const { return scratch.path() + u"/phone/"_qs; }
    QString target() const { return scratch.path() + u"/Bilder und Filme/Привет"_qs; }

    QTemporaryDir scratch;
};

TEST_F(Viewers, ThePlayerIsGivenAPlayListOfExactlyTheNewPicturesAndVideos)
{
    QDir().mkpath(listFolder());
    const QString player = makeFakePlayer(scratch.path());
    const auto machine = platform::Registry::machine();
    ASSERT_TRUE(machine.setString(kPlayerKey, {}, u"Fake Player"_qs));
    // arg() replaces only %1, since %L has no digit after it. The stored command is the quoted
    // player path followed by "%L", and Program() must return the bare path without quotes or
    // placeholder.
    ASSERT_TRUE(machine.setString(kPlayerCommandKey, {}, u"\"%1\" \"%L\""_qs.arg(player)));
    // Of these six entries the two JPEG files, in either case, and the 3gp file belong in the
    // list, in log order. The text file, clip.mp and the entry without a path must be left out.
    writeLog(logFolder(), {target() + u"/IMG_0001.jpg"_qs, target() + u"/MOV 0002.3gp"_qs,
                           target() + u"/IMG_0003.JPG"_qs, target() + u"/notes.txt"_qs,
                           target() + u"/clip.mp"_qs, QString()});

    {
        // The block ends the viewer's life before the last check, because destroying the viewer is
        // what removes its play list.
        CViewerWMP viewer(listFolder());
        ASSERT_TRUE(viewer.IsAvailable());
        EXPECT_EQ(viewer.DisplayName(), u"Fake Player");
        EXPECT_EQ(viewer.Program(), player);
        ASSERT_TRUE(viewer.Launch(target(), logFolder()));
        // The player runs as a process of its own, so its copy may appear only after Launch has
        // returned.
        ASSERT_TRUE(
            support::waitUntil([&] { return QFileInfo::exists(player + u".received"_qs); }));
        const QString expected = u"#EXTM3U\n#EXTINF:-1,IMG_0001.jpg\n%1/IMG_0001.jpg\n"
                                 "#EXTINF:-1,MOV 0002.3gp\n%1/MOV 0002.3gp\n"
                                 "#EXTINF:-1,IMG_0003.JPG\n%1/IMG_0003.JPG\n"_qs.arg(target());
        EXPECT_EQ(QString::fromUtf8(support::readFile(player + u".received"_qs)), expected);
        EXPECT_EQ(viewer.FileArgument(), listFolder() + u"Glimmet.m3u"_qs);
        EXPECT_TRUE(QFileInfo::exists(viewer.FileArgument()));
    }
    EXPECT_FALSE(QFileInfo::exists(listFolder() + u"Glimmet.m3u"_qs));
}

TEST_F(Viewers, ALogWithoutListedFilesStartsNothing)
{
    QDir().mkpath(listFolder());
    const QString player = makeFakePlayer(scratch.path());
    const auto machine = platform::Registry::machine();
    ASSERT_TRUE(machine.setString(kPlayerKey, {}, u"Fake Player"_qs));
    // The command is stored without quotes here although the path contains a space, and the
    // program must still be found.
    ASSERT_TRUE(machine.setString(kPlayerCommandKey, {}, player));
    CViewerWMP viewer(listFolder());
    ASSERT_TRUE(viewer.IsAvailable());

    // One log has entries but none that can be shown, the other has no entries at all. Both must
    // make Launch fail and leave no play list text.
    for (const QStringList& paths : {QStringList{u"/a/doc.txt"_qs, QString()}, QStringList()}) {
        writeLog(logFolder(), paths);
        EXPECT_FALSE(viewer.Launch(target(), logFolder()));
        EXPECT_EQ(support::readFile(viewer.FileArgument()), QByteArray());
    }
    // With no log to read, Launch has to fail in the same way as with an empty one.
    QFile::remove(logFolder() + u"TransferLog.xml"_qs);
    EXPECT_FALSE(viewer.Launch(target(), logFolder()));
}

TEST_F(Viewers, ASlideShowIsAvailableOnlyWhileItsProgramExists)
{
    const QString player = makeFakePlayer(scratch.path());
    const auto user = platform::Registry::user();
    ASSERT_TRUE(user.setString(kSlideShowKey, {}, u"Slides"_qs));
    ASSERT_TRUE(
        user.setString(kSlideShowKey + u"\\shell\\open\\command"_qs, {}, u"\"%1\""_qs.arg(player)));
    CViewerIrfan viewer(listFolder());
    EXPECT_TRUE(viewer.IsAvailable());
    EXPECT_EQ(viewer.Program(), player);
    // The same viewer object is asked again, so availability must be worked out on each call and
    // not remembered from the first.
    QFile::remove(player);
    EXPECT_FALSE(viewer.IsAvailable());

    CViewerWMP unregistered(listFolder());
    EXPECT_FALSE(unregistered.IsAvailable());
    ASSERT_TRUE(platform::Registry::machine().setString(kPlayerKey, {}, u"Player"_qs));
    // The command is 139 characters long, 9 for the folder and 130 for the name. A registered
    // entry alone does not make the viewer available.
    ASSERT_TRUE(platform::Registry::machine().setString(kPlayerCommandKey, {},
                                                        u"/usr/bin/"_qs + QString(130, u'p')));
    EXPECT_FALSE(unregistered.IsAvailable());
}

TEST_F(Viewers, TheFolderViewerOpensTheTargetAndIsNeverDropped)
{
    CViewerExplorer viewer(u"File manager"_qs);
    EXPECT_TRUE(viewer.IsAvailable());
    EXPECT_TRUE(viewer.Launch(target(), logFolder()));
    const auto opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    // Only the end is compared, which leaves open how the recorded target begins.
    EXPECT_TRUE(opened[0][u"target"_qs].toString().endsWith(u"/Bilder und Filme/Привет"_qs))
        << opened[0][u"target"_qs].toString().toStdString();

    CXMLSettingsHandler store(u"Kavrel"_qs);
    store.InitGeneral();
    CWizardSettingsHandler record(store, u"File manager"_qs);
    // Nothing is registered in this test, so the three program viewers are dropped and their
    // lookups return null. The folder viewer needs no registration and must stay.
    record.DropUnavailableViewers();
    EXPECT_EQ(record.GetViewerObject(kViewerMakersPlayer), nullptr);
    EXPECT_EQ(record.GetViewerObject(kViewerMediaPlayer), nullptr);
    EXPECT_EQ(record.GetViewerObject(kViewerSlideShow), nullptr);
    ASSERT_NE(record.GetViewerObject(kViewerFolder), nullptr);
    EXPECT_EQ(record.GetViewerObject(kViewerFolder)->DisplayName(), u"File manager");
}

} // namespace

TEST(RegistryHelper, ReadsValuesAsTheyAreStoredAndOnlyUpToItsLimit)
{
    const platform::Registry user = platform::Registry::user();
    // The %ws is filled from the last argument of ReadValue, so with "Kavrel" this key becomes the
    // one in stored.
    const QString key = u"Software\\%ws\\Stored"_qs;
    const QString stored = u"Software\\Kavrel\\Stored"_qs;
    user.setString(stored, u"Text"_qs, u"ab"_qs);
    user.setNumber(stored, u"Number"_qs, 0x01020304);
    user.setBinary(stored, u"Long"_qs, QByteArray(CRegistry::kMaximumBytes + 1, 'x'));

    QByteArray bytes;
    ASSERT_TRUE(CRegistry::ReadValue(user, key, u"Text"_qs, bytes, u"Kavrel"_qs));
    // Text comes back as UTF-16 with its terminator: two letters and a zero at two bytes each make
    // 6. The length is given because the literal contains zero bytes.
    EXPECT_EQ(bytes, QByteArray("a\0b\0\0\0", 6));
    ASSERT_TRUE(CRegistry::ReadValue(user, stored, u"Number"_qs, bytes));
    EXPECT_EQ(bytes, QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_FALSE(CRegistry::ReadValue(user, stored, u"Long"_qs, bytes));
    EXPECT_FALSE(CRegistry::ReadValue(user, stored, u"Missing"_qs, bytes));
    // Neither the value one byte over the limit nor the missing one may touch the buffer, which
    // still holds the number read before, low byte first.
    EXPECT_EQ(bytes, QByteArray("\x04\x03\x02\x01", 4));

    // WriteDWord changes values only under a key that exists; it must not create the key.
    EXPECT_FALSE(CRegistry::WriteDWord(user, u"Software\\Kavrel\\Absent"_qs, u"N"_qs, 7));
    EXPECT_FALSE(user.hasKey(u"Software\\Kavrel\\Absent"_qs));
    EXPECT_TRUE(CRegistry::WriteDWord(user, stored, u"Number"_qs, 7));
    EXPECT_EQ(user.number(stored, u"Number"_qs), 7u);
}

TEST(RegistryHelper, FindsTheFirstSubkeyWhoseValueHoldsBothMatchesInAnyCase)
{
    const platform::Registry user = platform::Registry::user();
    const QString key = u"Software\\Kavrel\\Programs"_qs;
    const auto program = [&](const QString& name, const QString& title, const QString& path) {
        user.setString(key + u'\\' + name + u"\\Details"_qs, u"Title"_qs, title);
        user.setString(key + u'\\' + name + u"\\Details"_qs, u"Path"_qs, path);
    };
    // Only B qualifies: A lacks the first match, C lacks the second, and D has both words but not
    // inside a Details subkey.
    program(u"A"_qs, u"Music Player"_qs, u"/a"_qs);
    program(u"B"_qs, u"Slide SHOW Viewer"_qs, u"/b"_qs);
    program(u"C"_qs, u"Slide show maker"_qs, u"/c"_qs);
    user.setString(key + u"\\D"_qs, u"Title"_qs, u"Slide show viewer without details"_qs);

    CRegistry::SubKeySearch search{u"Details"_qs, u"Title"_qs, u"Path"_qs, u"slide show"_qs,
                                   u"VIEWER"_qs};
    QString value;
    QString second;
    ASSERT_TRUE(CRegistry::FindSubKey(user, key, search, value, second));
    EXPECT_EQ(value, u"Slide SHOW Viewer"_qs);
    EXPECT_EQ(second, u"/b"_qs);

    // With an empty second match C would fit too, so B must win by coming first. Without a second
    // value name, second stays empty.
    search.secondMatch.clear();
    search.secondValueName.clear();
    second.clear();
    ASSERT_TRUE(CRegistry::FindSubKey(user, key, search, value, second));
    EXPECT_EQ(value, u"Slide SHOW Viewer"_qs);
    EXPECT_TRUE(second.isEmpty());

    search.firstMatch = u"editor"_qs;
    EXPECT_FALSE(CRegistry::FindSubKey(user, key, search, value, second));
    EXPECT_EQ(value, u"Slide SHOW Viewer"_qs);
}
