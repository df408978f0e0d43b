#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/settings/xmlsettingshandler.h"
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

const QString kPlayerKey = u"SOFTWARE\\Clients\\Media\\Windows Media Player"_qs;
const QString kPlayerCommandKey = kPlayerKey + u"\\shell\\open\\command"_qs;
const QString kSlideShowKey = u"Software\\Classes\\IrfanView"_qs;

/// A player that keeps a copy of the file it is given beside itself.
QString makeFakePlayer(const QString& folder)
{
    const QString player = folder + u"/fake player"_qs;
    support::writeFile(player,
                       "#!/bin/sh\ncp \"$1\" \"$0.tmp\" && mv \"$0.tmp\" \"$0.received\"\n");
    QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return player;
}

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
    ASSERT_TRUE(machine.setString(kPlayerCommandKey, {}, u"\"%1\" \"%L\""_qs.arg(player)));
    writeLog(logFolder(), {target() + u"/IMG_0001.jpg"_qs, target() + u"/MOV 0002.3gp"_qs,
                           target() + u"/IMG_0003.JPG"_qs, target() + u"/notes.txt"_qs,
                           target() + u"/clip.mp"_qs, QString()});

    {
        CViewerWMP viewer(listFolder());
        ASSERT_TRUE(viewer.IsAvailable());
        EXPECT_EQ(viewer.DisplayName(), u"Fake Player");
        EXPECT_EQ(viewer.Program(), player);
        ASSERT_TRUE(viewer.Launch(target(), logFolder()));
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
    ASSERT_TRUE(machine.setString(kPlayerCommandKey, {}, player));
    CViewerWMP viewer(listFolder());
    ASSERT_TRUE(viewer.IsAvailable());

    for (const QStringList& paths : {QStringList{u"/a/doc.txt"_qs, QString()}, QStringList()}) {
        writeLog(logFolder(), paths);
        EXPECT_FALSE(viewer.Launch(target(), logFolder()));
        EXPECT_EQ(support::readFile(viewer.FileArgument()), QByteArray());
    }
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
    QFile::remove(player);
    EXPECT_FALSE(viewer.IsAvailable());

    CViewerWMP unregistered(listFolder());
    EXPECT_FALSE(unregistered.IsAvailable());
    ASSERT_TRUE(platform::Registry::machine().setString(kPlayerKey, {}, u"Player"_qs));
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
    EXPECT_TRUE(opened[0][u"target"_qs].toString().endsWith(u"/Bilder und Filme/Привет"_qs))
        << opened[0][u"target"_qs].toString().toStdString();

    CXMLSettingsHandler store(u"Kavrel"_qs);
    store.InitGeneral();
    CWizardSettingsHandler record(store, u"File manager"_qs);
    record.DropUnavailableViewers();
    EXPECT_EQ(record.GetViewerObject(kViewerMakersPlayer), nullptr);
    EXPECT_EQ(record.GetViewerObject(kViewerMediaPlayer), nullptr);
    EXPECT_EQ(record.GetViewerObject(kViewerSlideShow), nullptr);
    ASSERT_NE(record.GetViewerObject(kViewerFolder), nullptr);
    EXPECT_EQ(record.GetViewerObject(kViewerFolder)->DisplayName(), u"File manager");
}

} // namespace
