// The launcher as a user meets it, in processes of its own on a screen with a notification area:
// one launcher per user, what a second start does, a launcher that was killed, and the autostart
// entry.

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/process.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QCoreApplication>
#include <QDir>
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

TEST_F(HarvaneProgram, TheGridShowsTheSuitesProgramsAndAClickStartsOne)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    // Quenlo2, Glimmet and Flickwell, in the order of their places; one row of three.
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(window).height() > 100; }));
    support::saveScreen(u"harvane-grid"_qs);

    const QString glimmet = platform::findProgram(u"Glimmet"_qs);
    ASSERT_EQ(support::run(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, window, u"102"_qs,
                                           u"95"_qs, u"click"_qs, u"1"_qs})
                  .exitCode,
              0);
    QString started;
    ASSERT_TRUE(waitUntil([&] {
        started = QString::fromUtf8(
            support::run(u"pgrep"_qs, {u"-f"_qs, u"^"_qs + glimmet + u"$"_qs}).output.trimmed());
        return !started.isEmpty();
    }));
    support::run(u"kill"_qs, {started});
}

TEST_F(HarvaneProgram, AProgramInAnotherFolderIsAnAddonAfterAnUpdateWithoutHavingRun)
{
    const QString folder = platform::knownFolder(platform::Folder::Temporary) + u"/addons"_qs;
    QDir().mkpath(folder + u"/Lang"_qs);
    const QString program = folder + u"/Sample"_qs;
    ASSERT_TRUE(QFile::copy(platform::findProgram(u"kavrel-reg"_qs), program));
    const QString fixtures = QCoreApplication::applicationDirPath();
    ASSERT_EQ(
        support::run(QStringLiteral(OBJCOPY), {u"--add-section=.kavrel.resources="_qs + fixtures
                                                   + u"/harvane_sample_listed.rcc"_qs,
                                               program})
            .exitCode,
        0);
    ASSERT_TRUE(QFile::copy(fixtures + u"/Sample_eng.zrl"_qs, folder + u"/Lang/Sample_eng.zrl"_qs));

    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(window).width() == 362; }));
    platform::Registry::user().setString(u"Software\\Kavrel\\Harvane"_qs, u"ApplicationPath2"_qs,
                                         folder);
    QProcess& update = launch({u"-update"_qs});
    ASSERT_TRUE(ends(update));
    // With an add-on the caption is 430 pixels wide, and the window two more.
    EXPECT_TRUE(waitUntil([&] { return support::windowGeometry(window).width() == 432; }));
    support::saveScreen(u"harvane-grid-addon"_qs);
}

} // namespace
