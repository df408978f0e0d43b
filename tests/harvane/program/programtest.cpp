// The launcher as a user meets it, in processes of its own on a screen with a notification area:
// one launcher per user, what a second start does, a launcher that was killed, and the autostart
// entry.

#include "platform/folders.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/process.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

using support::waitUntil;

const QString kTitle = u"Kavrel Harvane"_qs;
/// The launcher's exit code, after a normal end too.
constexpr int kExitCode = 1;

QString logFile()
{
    return platform::knownFolder(platform::Folder::Temporary) + u"/QellALog.txt"_qs;
}

QString autostartEntry()
{
    return platform::knownFolder(platform::Folder::DesktopConfig)
           + u"/autostart/Harvane Tray.desktop"_qs;
}

class HarvaneProgram : public testing::Test
{
protected:
    ~HarvaneProgram() override
    {
        for (const std::unique_ptr<QProcess>& started : m_started) {
            started->kill();
            started->waitForFinished();
        }
    }

    void SetUp() override { ASSERT_TRUE(m_tray.isRunning()) << "trayer did not start"; }

    void TearDown() override
    {
        if (HasFailure())
            support::saveScreen(u"harvane-program"_qs);
    }

    QProcess& launch(const QStringList& arguments = {})
    {
        auto& started = *m_started.emplace_back(std::make_unique<QProcess>());
        started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        started.start(platform::findProgram(u"Harvane"_qs), arguments);
        EXPECT_TRUE(started.waitForStarted());
        return started;
    }

    /// Starts the launcher and waits for its main window.
    QString launchFirst(const QStringList& arguments = {})
    {
        launch(arguments);
        return support::waitForWindow(kTitle);
    }

    [[nodiscard]] static bool ends(QProcess& program)
    {
        return waitUntil([&] {
            program.waitForFinished(0);
            return program.state() == QProcess::NotRunning;
        });
    }

private:
    support::TrayBar m_tray;
    std::vector<std::unique_ptr<QProcess>> m_started;
};

TEST_F(HarvaneProgram, AFirstStartShowsTheWindowAndItsTrayIcon)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(support::TrayBar::waitForIcon(u"Harvane"_qs).isEmpty());
    const QRect geometry = support::windowGeometry(window);
    EXPECT_EQ(geometry.width(), 362);
    support::saveScreen(u"harvane-main-window"_qs);
}

TEST_F(HarvaneProgram, ASecondStartHandsOverAndExitEndsTheFirst)
{
    QProcess& first = launch();
    ASSERT_FALSE(support::waitForWindow(kTitle).isEmpty());

    QProcess& second = launch();
    ASSERT_TRUE(ends(second));
    EXPECT_EQ(second.exitCode(), kExitCode);
    EXPECT_EQ(support::windowsNamed(kTitle).size(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The second launcher keeps the first's log.
    EXPECT_TRUE(support::readFile(logFile()).contains("this is the first launcher"));

    QProcess& exit = launch({u"-exit"_qs});
    ASSERT_TRUE(ends(exit));
    ASSERT_TRUE(ends(first));
    EXPECT_EQ(first.exitCode(), kExitCode);
}

TEST_F(HarvaneProgram, TheExitSwitchAloneStartsNothing)
{
    QProcess& exit = launch({u"/EXIT"_qs});
    ASSERT_TRUE(ends(exit));
    EXPECT_TRUE(support::windowsNamed(kTitle).isEmpty());
}

TEST_F(HarvaneProgram, AKilledLauncherLeavesTheNextOneFirst)
{
    QProcess& killed = launch();
    ASSERT_FALSE(support::waitForWindow(kTitle).isEmpty());
    killed.kill();
    ASSERT_TRUE(ends(killed));
    ASSERT_TRUE(support::waitUntilGone(support::windowsNamed(kTitle).value(0)));

    ASSERT_FALSE(launchFirst().isEmpty());
}

TEST_F(HarvaneProgram, TheAutostartEntryIsValidAndUninstallRemovesIt)
{
    QProcess& first = launch();
    ASSERT_FALSE(support::waitForWindow(kTitle).isEmpty());
    ASSERT_TRUE(waitUntil([] { return QFile::exists(autostartEntry()); }));
    const support::Finished validated =
        support::run(u"desktop-file-validate"_qs, {autostartEntry()});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.constData();
    EXPECT_TRUE(support::readFile(autostartEntry()).contains("-onlytray"));

    QProcess& uninstall = launch({u"-uninstall"_qs});
    ASSERT_TRUE(ends(uninstall));
    ASSERT_TRUE(ends(first));
    EXPECT_FALSE(QFile::exists(autostartEntry()));
}

} // namespace
