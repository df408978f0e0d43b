// QuenloLV started as Quenlo2 starts it: with the paths of logs, or with "/Last".

#include "logfixture.h"

#include "quenlolv/viewer/logloader.h"

#include "support/xwindows.h"

#include "logml/mrslist.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDir>
#include <QProcess>

namespace quenlolv::test {
namespace {

using namespace logml;

const QString kSoundKey = u"AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.current"_qs;

class ProgramTest : public ViewerTest
{
protected:
    /// A log of one added contact, in a folder below the test's.
    QString writeOne(const QString& relative, const QString& title)
    {
        EXPECT_TRUE(QDir(m_folder.path()).mkpath(QFileInfo(m_folder.filePath(relative)).path()));
        CLogObjectPtrArray log;
        log.Add(record(kLogAdd, kStorePhone, title, contactCard(title)));
        return writeLog(log, relative);
    }

    /// The title that the viewer's window takes for the log.
    QString titleOf(const QString& path) const
    {
        LoadedLog loaded = ReadLogFile(path, m_language);
        return loaded.log ? LogWindowTitle(*loaded.log) : QString();
    }

    /// Starts the viewer, waits for its window and closes it with Escape: the exit code.
    int showAndClose(const QStringList& arguments, const QString& title, const QString& shot)
    {
        QProcess viewer;
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(platform::suiteFolder() + u"/QuenloLV"_qs, arguments);
        const QString window = support::waitForWindow(title);
        EXPECT_FALSE(window.isEmpty()) << title.toStdString();
        if (window.isEmpty()) {
            viewer.kill();
            viewer.waitForFinished();
            return -1;
        }
        support::saveScreen(shot);
        EXPECT_TRUE(support::pressKeys(window, {u"Escape"_qs}));
        const bool ended = viewer.waitForFinished(60000);
        return ended && viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    }

    static QStringList viewerFolders()
    {
        return QDir(platform::knownFolder(platform::Folder::Temporary))
            .entryList({u"QuenloLV-*"_qs}, QDir::Dirs);
    }
};

TEST_F(ProgramTest, PathsAreTakenWholeAndTheNewestRecentLogOnlyWithLast)
{
    const QString dayOne = writeOne(u"A B/Day One.lml"_qs, u"Day one contact"_qs);
    const QString two = writeOne(u"lastweek/Two.lml"_qs, u"Second contact"_qs);
    const QString newest = writeOne(u"newest.lml"_qs, u"Newest contact"_qs);
    syncmodel::CEnvironmentControl environment;
    CMRSList recent(environment.ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs), 8);
    recent.Add(newest, u"The newest synchronisation"_qs, false);
    recent.Save();
    platform::Registry::user().setValue(kSoundKey, {}, u"navigating.wav"_qs);

    EXPECT_EQ(showAndClose({dayOne, two}, titleOf(two), u"quenlolv-program-paths"_qs), 0);
    EXPECT_EQ(showAndClose({u"/Last"_qs}, titleOf(newest), u"quenlolv-program-last"_qs), 0);

    // What the active window silenced is back, and the viewer's folder went with it.
    EXPECT_EQ(platform::Registry::user().string(kSoundKey, {}).value_or(QString()),
              u"navigating.wav"_qs);
    EXPECT_TRUE(viewerFolders().isEmpty()) << viewerFolders().join(u' ').toStdString();
}

} // namespace
} // namespace quenlolv::test
