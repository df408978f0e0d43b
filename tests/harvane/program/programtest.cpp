// The launcher as a user meets it, in processes of its own on a screen with a notification area:
// one launcher per user, what a second start does, a launcher that was killed, and the autostart
// entry.

#include "fileserver.h"
#include "launcherrun.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/volumes.h"
#include "pormica/pormica.h"
#include "support/files.h"
#include "support/httpsserver.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

QString actionsFile()
{
    return platform::knownFolder(platform::Folder::Temporary) + u"/actions.jsonl"_qs;
}

/// The grid's items in the order of their places: the suite's programs, the hosted views, the
/// phone explorer and the web items.
enum GridItem {
    Quenlo2,
    Contacts,
    Messages,
    Calendar,
    PhoneExplorer,
    Glimmet,
    Flickwell,
    Music,
    Updater,
    Map
};

/// Whether a process runs the program file.
bool isRunning(const QString& program)
{
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString& process : QDir(u"/proc"_qs).entryList(QDir::Dirs)) {
        if (process.front().isDigit()
            && QFileInfo(u"/proc/"_qs + process + u"/exe"_qs).symLinkTarget() == target)
            return true;
    }
    return false;
}

/// The pixels of the window in the colour of the sample program's pictures.
int sampleColourPixels(const QString& window)
{
    const QImage screen = support::grabScreen();
    const QRect place = support::windowGeometry(window) & screen.rect();
    const QRgb sampleColour = qRgb(0xff, 0x00, 0xff);
    int count = 0;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (screen.pixel(x, y) == sampleColour)
                ++count;
        }
    }
    return count;
}

QString autostartEntry()
{
    return platform::knownFolder(platform::Folder::DesktopConfig)
           + u"/autostart/Harvane Tray.desktop"_qs;
}

/// A settings file of a launcher that started before, with the window's place and statistics.
void writeSettings(const QByteArray& x, const QByteArray& y, const QByteArray& pormica)
{
    const QString folder =
        platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Portmoot"_qs;
    support::writeFile(folder + u"/Settings.xml"_qs,
                       "<?xml version='1.0' encoding='UTF-8'?>\n<UISettings Version=\"2.0\">"
                       "<WindowPosition x=\""
                           + x + "\" y=\"" + y
                           + "\"/><AudioConversion/>"
                             "<VideoConversion/><Notifications/><WebUpdate CheckFrequency=\"10\" "
                             "LastCheck=\"0\"/><SMSMessage/><ApplicationPositions/><Exit/>"
                             "<AutomaticStartup/><Dragdrop/><Pormica EnablePormica=\""
                           + pormica + "\"/><FirstStart value=\"1\"/></UISettings>\n");
}

QString settingsFile()
{
    return platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Portmoot/Settings.xml"_qs;
}

/// A settings file of a launcher that started before, with statistics allowed.
void allowStatistics()
{
    writeSettings("100", "100", "1");
    platform::Registry::user().setString(u"Software\\Kavrel\\Statistics"_qs,
                                         u"PermanentSelection"_qs, u"Yes"_qs);
}

/// Web update on, with its list, applications.xml, at the server's "lists/" and, with
/// `packages`, its packages at the server's "packages/".
void useUpdateServer(const support::HttpsServer& server, bool packages = false)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString updateKey = u"Software\\Kavrel\\ConfServer\\WU"_qs;
    machine.setString(updateKey, u"WebUpdateEnabled"_qs, u"1"_qs);
    machine.setString(updateKey, u"XMLWebDownload"_qs, server.url(u"lists/"_qs).toString());
    machine.setString(updateKey, u"XMLFileName"_qs, u"applications.xml"_qs);
    if (packages)
        machine.setString(updateKey, u"WebDownload_eng"_qs, server.url(u"packages/"_qs).toString());
}

/// The user has answered the statistics question, which a check for updates asks otherwise.
void declineStatistics()
{
    platform::Registry::user().setString(u"Software\\Kavrel\\Statistics"_qs,
                                         u"PermanentSelection"_qs, u"No"_qs);
}

QString eventsFile()
{
    return platform::knownFolder(platform::Folder::AppData) + u"/Pormica/events.json"_qs;
}

/// Whether the launcher has kept, among its statistics, the connection of a phone with that
/// serial. A phone in a USB mode that hides its serial connects with an empty one.
bool connectionKept(const QString& serial)
{
    const QJsonArray events = QJsonDocument::fromJson(support::readFile(eventsFile())).array();
    for (const QJsonValue& event : events) {
        if (event[u"event"_qs] != u"DeviceConnect"_qs)
            continue;
        for (const QJsonValue& value : event[u"values"_qs].toArray()) {
            if (value[u"name"_qs] == u"IMEI"_qs && value[u"value"_qs] == serial)
                return true;
        }
    }
    return false;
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"KAVREL_RECORD_ACTIONS"_qs, actionsFile());
        return launchIn(environment, arguments);
    }

    QProcess& launchIn(const QProcessEnvironment& environment, const QStringList& arguments = {})
    {
        auto& started = *m_started.emplace_back(std::make_unique<QProcess>());
        started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        started.setProcessEnvironment(environment);
        started.start(platform::findProgram(u"Harvane"_qs), arguments);
        EXPECT_TRUE(started.waitForStarted());
        return started;
    }

    /// Starts the launcher and waits for its main window.
    QString launchFirst(const QStringList& arguments = {})
    {
        launch(arguments);
        return support::waitForMainWindow(kTitle);
    }

    /// Puts the pointer in the screen's far corner, so that a menu opened from the keyboard has no
    /// entry under it that it would take as the current one.
    static void movePointerAway()
    {
        support::run(u"xdotool"_qs, {u"mousemove"_qs, u"1500"_qs, u"950"_qs});
    }

    /// The command line of a program of the suite that runs under this test; empty while it
    /// does not run.
    static QString commandOf(const QString& program)
    {
        return support::runningCommandsOf(program).value(0);
    }

    /// The command line of a running program of the suite, once it runs.
    static QString runningCommand(const QString& program)
    {
        QString found;
        (void)waitUntil([&] {
            found = commandOf(program);
            return !found.isEmpty();
        });
        return found;
    }

    /// Ends a program that the launcher started, by its process id.
    static void endStarted(const QString& command)
    {
        support::run(u"kill"_qs, {command.section(u' ', 0, 0)});
    }

    /// A window of the launcher that is shown beside `window`, such as a dialog, a message box or
    /// a balloon, at least `leastWidth` wide; empty while there is none.
    static QString otherWindow(const QString& window, int leastWidth = 200)
    {
        for (const QString& found : support::searchWindows({u"--class"_qs, u"Harvane"_qs})) {
            if (found != window && support::windowGeometry(found).width() > leastWidth)
                return found;
        }
        return {};
    }

    /// Clicks the update dialog's Update button, the left of the two at its bottom right.
    [[nodiscard]] static bool clickUpdate(const QString& dialog)
    {
        constexpr int kFromRight = 97;
        constexpr int kFromBottom = 27;
        const QRect place = support::windowGeometry(dialog);
        return support::clickInWindow(
            dialog, QPoint(place.width() - kFromRight, place.height() - kFromBottom));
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

TEST_F(HarvaneProgram, ASecondStartBringsBackTheWindowFromTheTrayOrTheTaskbar)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(support::TrayBar::waitForIcon(u"Harvane"_qs).isEmpty());
    const auto startAgain = [&] {
        QProcess& second = launch();
        return ends(second) && waitUntil([&] { return support::isShown(window); });
    };

    // The close button is the caption's rightmost one; it leaves the window in the tray.
    const QRect place = support::windowGeometry(window);
    ASSERT_TRUE(support::clickInWindow(window, QPoint(place.width() - 30, 10)));
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(window); }));
    EXPECT_TRUE(startAgain()) << "the window stayed in the tray";

    ASSERT_EQ(support::run(u"xdotool"_qs, {u"windowminimize"_qs, window}).exitCode, 0);
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(window); }));
    EXPECT_TRUE(startAgain()) << "the window stayed minimised";
    EXPECT_TRUE(waitUntil([&] { return support::activeWindow() == window; }));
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
    // The grid has found its programs once its last item shows.
    ASSERT_TRUE(waitUntil([&] { return gridCellShowsPicture(window, Map); }));
    support::saveScreen(u"harvane-grid"_qs);

    ASSERT_TRUE(clickGridItem(window, Glimmet));
    const QString glimmet = runningCommand(u"Glimmet"_qs);
    EXPECT_FALSE(glimmet.isEmpty());
    endStarted(glimmet);
}

TEST_F(HarvaneProgram, AHostedViewStartsPalisadeWithItsViewAndAWebItemOpensItsPage)
{
    // The maker's download server, which still offers the music program's installer.
    const QString served = platform::knownFolder(platform::Folder::Temporary) + u"/server"_qs;
    support::writeFile(served + u"/files/support/velmar/phones/software/SetupLyrrin.exe"_qs,
                       QByteArray(4000, 'x'));
    FileServer server(served);
    platform::Registry::machine().setString(u"Software\\Kavrel\\Harvane"_qs, u"DownloadServer"_qs,
                                            server.address(QString()).chopped(1));
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());

    ASSERT_TRUE(clickGridItem(window, Contacts));
    const QString palisade = runningCommand(u"Palisade"_qs);
    EXPECT_TRUE(palisade.endsWith(u" {DA479C8F-72DA-407a-BF46-1FD318D8D29F} 256"_qs))
        << qPrintable(palisade);
    endStarted(palisade);

    // A second click within half a second of the first does nothing.
    support::run(u"sleep"_qs, {u"0.6"_qs});
    ASSERT_TRUE(clickGridItem(window, Music));
    EXPECT_TRUE(waitUntil([] {
        return support::readFile(actionsFile())
            .contains("SetupLyrrin.exe?downloadorigin=Harvane71.exe");
    }));
}

TEST_F(HarvaneProgram, ThePhoneExplorerOpensTheSelectedPhonesMemoryAmongTheVolumes)
{
    support::VirtualPhone phone({u"--name"_qs, u"Ada's phone"_qs});
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    support::saveScreen(u"harvane-grid-with-phone"_qs);

    ASSERT_TRUE(clickGridItem(window, PhoneExplorer));
    const QByteArray memory =
        "\"target\":\"" + (platform::volumesFolder() + u"/Ada's phone\""_qs).toUtf8();
    EXPECT_TRUE(waitUntil([&] { return support::readFile(actionsFile()).contains(memory); }))
        << support::readFile(actionsFile()).constData();
    EXPECT_EQ(QFileInfo(platform::volumesFolder() + u"/Ada's phone/Data"_qs).isDir(), true)
        << "the entry is the phone's own memory";

    phone.unplug();
    EXPECT_FALSE(QFileInfo::exists(platform::volumesFolder() + u"/Ada's phone"_qs));
}

TEST_F(HarvaneProgram, AFailedUsbModeSwitchStartsNothing)
{
    // The statistics tell when the launcher has listed the phone in its new mode.
    allowStatistics();
    support::VirtualPhone phone;
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    // The phone refuses every personality, so it stays in a mode that hides it.
    phone.failCall(u"UPAPI_SetPersonality"_qs, std::int32_t(0x80100010));
    phone.set({u"usb-mode"_qs, u"3"_qs});
    // The launcher keeps the hidden phone's connection while it lists the phone, before it takes
    // the next click; a click between the old serial going and that would meet no phone at all.
    ASSERT_TRUE(waitUntil([&] { return selectedPhone().isEmpty() && connectionKept(QString()); }))
        << "selected: " << qPrintable(selectedPhone())
        << "\nstatistics: " << support::readFile(eventsFile()).constData();

    ASSERT_TRUE(clickGridItem(window, Glimmet));
    // First the phone layer's own message, then the grid's.
    for (const QString& shot : {u"harvane-usb-switch-failed"_qs, u"harvane-usb-change-failed"_qs}) {
        const QString message = support::waitForAnotherWindow(kTitle, {window});
        ASSERT_FALSE(message.isEmpty()) << qPrintable(shot);
        support::saveScreen(shot);
        ASSERT_TRUE(support::pressKeys(message, {u"Return"_qs}));
        ASSERT_TRUE(support::waitUntilGone(message));
    }
    EXPECT_FALSE(
        waitUntil([] { return !commandOf(u"Glimmet"_qs).isEmpty(); }, std::chrono::seconds(3)))
        << "the item started after the switch failed";
}

TEST_F(HarvaneProgram, TheMapItemStartsTheMapProgramInstalledSinceTheGridWasFilled)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return gridCellShowsPicture(window, Map); }));

    const QString folder = platform::knownFolder(platform::Folder::ProgramFiles) + u"/Quarrell"_qs;
    const QString marker = platform::knownFolder(platform::Folder::Temporary) + u"/map.txt"_qs;
    const QString program = support::writeFile(
        folder + u"/Quarrell.exe"_qs, "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString product = u"{5A1C2E4F-7B3D-4E6A-9C8B-0D1E2F3A4B5C}"_qs;
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(u"Software\\Kavrel\\Harvane"_qs, u"QuarrellProductCodes"_qs, product);
    machine.setString(u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"_qs + product,
                      u"InstallLocation"_qs, folder);

    ASSERT_TRUE(clickGridItem(window, Map));
    EXPECT_TRUE(waitUntil([&] { return support::readFile(marker) == "started\n"; }))
        << "the installed map program did not start";
}

TEST_F(HarvaneProgram, TheUpdaterOpensItsDownloadPageUntilInstalledThenStartsWithItsCommandLine)
{
    // The web update's list names the updater's download page for each language; the page
    // itself is a web page like any other.
    const QString served = platform::knownFolder(platform::Folder::Temporary) + u"/server"_qs;
    support::writeFile(served + u"/updater/setup.exe"_qs, QByteArray(4000, 'x'));
    FileServer pages(served);
    const QString page = pages.address(u"updater/setup.exe"_qs);
    support::HttpsServer server;
    server.trust();
    server.serve(u"lists/applications.xml"_qs,
                 "<L><Component ComponentName=\"Kavrel Wexholt\" eng=\"" + page.toUtf8()
                     + "\" others=\"https://127.0.0.1:1/others\"/></L>");
    useUpdateServer(server);
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());

    ASSERT_TRUE(clickGridItem(window, Updater));
    EXPECT_TRUE(waitUntil([&] { return support::readFile(actionsFile()).contains(page.toUtf8()); }))
        << support::readFile(actionsFile()).constData();

    const QString marker = platform::knownFolder(platform::Folder::Temporary) + u"/updater.txt"_qs;
    const QString updater = support::writeFile(
        platform::knownFolder(platform::Folder::ProgramFiles) + u"/Wexholt/Wexholt.exe"_qs,
        "#!/bin/sh\necho \"$@\" >> '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner);
    const platform::Registry machine = platform::Registry::machine();
    const QString updaterKey = u"Software\\Kavrel\\Kavrel Wexholt"_qs;
    machine.setString(updaterKey, u"AppPath"_qs, updater);
    machine.setString(updaterKey, u"CmdLine"_qs, u"-check"_qs);
    // A second click within half a second of the first does nothing.
    support::run(u"sleep"_qs, {u"0.6"_qs});
    ASSERT_TRUE(clickGridItem(window, Updater));
    EXPECT_TRUE(waitUntil([&] { return support::readFile(marker) == "-check\n"; }))
        << "the installed updater did not start with its command line: "
        << support::readFile(marker).constData();
}

TEST_F(HarvaneProgram, AProgramPutIntoAWatchedFolderBecomesAnAddonWithoutHavingRun)
{
    const QString folder = platform::knownFolder(platform::Folder::Temporary) + u"/addons"_qs;
    QDir().mkpath(folder);
    platform::Registry::user().setString(u"Software\\Kavrel\\Harvane"_qs, u"ApplicationPath2"_qs,
                                         folder);
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    // The grid has found its programs once its last item shows.
    ASSERT_TRUE(waitUntil([&] { return gridCellShowsPicture(window, Map); }));
    ASSERT_EQ(support::windowGeometry(window).width(), 362);
    ASSERT_EQ(sampleColourPixels(window), 0);

    // As a package installs it: its modules first, in folders of their own, then the program,
    // which leaves a mark beside itself if anything starts it.
    const QString fixtures = QCoreApplication::applicationDirPath();
    const QString program = folder + u"/Sample"_qs;
    ASSERT_TRUE(QDir().mkpath(folder + u"/Lang"_qs));
    ASSERT_TRUE(QFile::copy(fixtures + u"/Sample_eng.zrl"_qs, folder + u"/Lang/Sample_eng.zrl"_qs));
    ASSERT_TRUE(QDir().mkpath(folder + u"/Resource"_qs));
    ASSERT_TRUE(QFile::copy(fixtures + u"/Sample_Kavrel.zrg"_qs,
                            folder + u"/Resource/Sample_Kavrel.zrg"_qs));
    ASSERT_TRUE(QFile::copy(fixtures + u"/harvane_sample_program"_qs, program));
    bool started = false;
    // With an add-on the caption is 430 pixels wide, and the window two more.
    EXPECT_TRUE(waitUntil(
        [&] {
            started = started || isRunning(program);
            return support::windowGeometry(window).width() == 432;
        },
        std::chrono::seconds(15)));
    support::saveScreen(u"harvane-grid-addon"_qs);
    EXPECT_GT(sampleColourPixels(window), 0) << "the add-on shows no picture of its theme module";

    // A second start with the update switch finds the same again.
    QProcess& update = launch({u"-update"_qs});
    ASSERT_TRUE(ends(update));
    EXPECT_TRUE(waitUntil([&] {
        started = started || isRunning(program);
        return support::windowGeometry(window).width() == 432;
    }));
    EXPECT_FALSE(started) << "the program ran";
    EXPECT_FALSE(QFile::exists(program + u".ran"_qs)) << "the program ran";
}

TEST_F(HarvaneProgram, InvokeAtStartupTurnsTheAutostartEntryOffAndOnAgain)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(window).height() > 200; }));
    ASSERT_TRUE(QFile::exists(autostartEntry()));
    // The entry stands second to last in the File menu, before Exit.
    movePointerAway();
    const QStringList toggle = {u"alt+f"_qs, u"Up"_qs, u"Up"_qs, u"Return"_qs};
    for (const bool expected : {false, true, false}) {
        ASSERT_TRUE(support::pressKeys(window, toggle));
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(autostartEntry()) == expected; }))
            << "after a toggle the entry should " << (expected ? "exist" : "be gone");
    }
    const QString settings =
        platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Portmoot/Settings.xml"_qs;
    // The entry goes before the setting is stored, so the file may follow a moment later.
    EXPECT_TRUE(
        waitUntil([&] { return support::readFile(settings).contains("AutoStartEnabled=\"0\""); }));
}

TEST_F(HarvaneProgram, TheCloseButtonHidesTheWindowInTheTrayWhoseClickShowsItAgain)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    const QString icon = support::TrayBar::waitForIcon(u"Harvane"_qs);
    ASSERT_FALSE(icon.isEmpty());
    const QRect place = support::windowGeometry(window);
    // The close button is the caption's rightmost one.
    ASSERT_TRUE(support::clickInWindow(window, QPoint(place.width() - 30, 10)));
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(window); }));
    ASSERT_TRUE(support::TrayBar::click(icon));
    EXPECT_TRUE(waitUntil([&] { return support::isShown(window); }));
}

TEST_F(HarvaneProgram, EveryEntryOfTheWebMenuOpensItsPage)
{
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    const struct
    {
        QStringList keys;
        const char* page;
    } entries[] = {
        {{u"Right"_qs}, "https://www.kavrel.example/harvane/europe"},
        {{u"Right"_qs, u"Down"_qs}, "https://www.kavrel.example/harvane/usa"},
        {{u"Right"_qs, u"Down"_qs, u"Down"_qs}, "https://www.kavrel.example/harvane/asia-pacific"},
        {{u"Right"_qs, u"Up"_qs, u"Up"_qs, u"Up"_qs, u"Up"_qs},
         "https://www.kavrel.example/harvane/greater-china"},
        {{u"Right"_qs, u"Up"_qs, u"Up"_qs, u"Up"_qs},
         "https://www.kavrel.example/harvane/latin-america"},
        {{u"Right"_qs, u"Up"_qs, u"Up"_qs}, "https://www.kavrel.example/harvane/faq"},
        {{u"Right"_qs, u"Up"_qs}, "https://www.kavrel.example/discussions/"},
        {{u"Down"_qs}, "https://www.kavrel.example/harvane/tutorial"},
        {{u"Down"_qs, u"Down"_qs}, "https://www.kavrel.example/harvane/sign-up"},
    };
    movePointerAway();
    for (const auto& [keys, page] : entries) {
        ASSERT_TRUE(support::pressKeys(window, QStringList{u"alt+w"_qs} + keys
                                                   + QStringList{u"Return"_qs}));
        EXPECT_TRUE(waitUntil([&] { return support::readFile(actionsFile()).contains(page); }))
            << page << " was not opened";
    }
}

TEST_F(HarvaneProgram, TheWebMenuOpensOnlyWebPagesAndSaysWhenAnAddressIsMissing)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString links = u"Software\\Kavrel\\ConfServer\\Tarsk"_qs;
    machine.setString(links, u"WebLinkFAQ"_qs, QString());
    machine.setString(links, u"WebLinkEUR"_qs, u"file:///etc/passwd"_qs);
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());

    // Europe is the submenu's first page, FAQ its last but one.
    movePointerAway();
    ASSERT_TRUE(support::pressKeys(window, {u"alt+w"_qs, u"Right"_qs, u"Return"_qs}));
    ASSERT_TRUE(
        support::pressKeys(window, {u"alt+w"_qs, u"Right"_qs, u"Up"_qs, u"Up"_qs, u"Return"_qs}));
    QString box;
    ASSERT_TRUE(waitUntil([&] { return !(box = otherWindow(window)).isEmpty(); }))
        << "no message about the missing address";
    support::saveScreen(u"harvane-web-address-missing"_qs);
    ASSERT_TRUE(support::pressKeys(box, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(box); }));
    EXPECT_FALSE(support::readFile(actionsFile()).contains("passwd"));
}

TEST_F(HarvaneProgram, AWebPageThatNoProgramOfTheDesktopShowsIsToldOf)
{
    // The desktop's opener, as on a desktop without a web browser: it can open nothing.
    const QString tools = platform::knownFolder(platform::Folder::Temporary) + u"/no-browser"_qs;
    support::writeFile(tools + u"/xdg-open"_qs, "#!/bin/sh\nexit 3\n");
    ASSERT_TRUE(QFile::setPermissions(tools + u"/xdg-open"_qs,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"KAVREL_RECORD_ACTIONS"_qs);
    environment.insert(u"PATH"_qs, tools + u':' + environment.value(u"PATH"_qs));
    launchIn(environment);
    const QString window = support::waitForWindow(kTitle);
    ASSERT_FALSE(window.isEmpty());

    // The tutorial is the Web menu's second entry.
    movePointerAway();
    ASSERT_TRUE(support::pressKeys(window, {u"alt+w"_qs, u"Down"_qs, u"Return"_qs}));
    QString box;
    ASSERT_TRUE(waitUntil([&] { return !(box = otherWindow(window)).isEmpty(); }))
        << "nothing said that the page was not shown";
    support::saveScreen(u"harvane-web-no-browser"_qs);
    ASSERT_TRUE(support::pressKeys(box, {u"Return"_qs}));
    EXPECT_TRUE(waitUntil([&] { return !support::isShown(box); }));
}

TEST_F(HarvaneProgram, CheckForUpdatesFetchesTheServersListAndSaysWhenItCannot)
{
    support::HttpsServer server;
    server.trust();
    useUpdateServer(server);
    const QString copy =
        platform::knownFolder(platform::Folder::Temporary) + u"/applications.xml"_qs;
    declineStatistics();
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());

    // The entry stands last in the Web menu. Without the list on the server the user is told.
    movePointerAway();
    const QStringList check = {u"alt+w"_qs, u"Up"_qs, u"Return"_qs};
    ASSERT_TRUE(support::pressKeys(window, check));
    // The message box stands over the main window, a window of the program as wide as its text.
    QString box;
    ASSERT_TRUE(waitUntil([&] { return !(box = otherWindow(window)).isEmpty(); }))
        << "no message about the failed download";
    EXPECT_TRUE(waitUntil([&] {
        return support::readFile(logFile()).contains(
            "download - failed: " + server.url(u"lists/applications.xml"_qs).toString().toUtf8());
    }));
    support::saveScreen(u"harvane-update-failed"_qs);
    EXPECT_FALSE(QFile::exists(copy));
    ASSERT_TRUE(support::pressKeys(box, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(box); }));

    // An empty list: the user is told that nothing newer is there, over the main window too.
    server.serve(u"lists/applications.xml"_qs, "<Components/>");
    ASSERT_TRUE(support::pressKeys(window, check));
    EXPECT_TRUE(waitUntil([&] { return support::readFile(copy) == "<Components/>"; }));
    ASSERT_TRUE(waitUntil([&] { return !(box = otherWindow(window)).isEmpty(); }))
        << "no message that there are no updates";
    support::saveScreen(u"harvane-no-updates"_qs);
    EXPECT_TRUE(support::windowGeometry(window).contains(support::windowGeometry(box).center()))
        << "the message stands away from the main window";
    ASSERT_TRUE(support::pressKeys(box, {u"Return"_qs}));
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(box); }));
}

TEST_F(HarvaneProgram, ANewerSuiteOnTheServerIsOfferedAndItsPackageRunsOnce)
{
    support::HttpsServer server;
    server.trust();
    const QString marker = platform::knownFolder(platform::Folder::Temporary) + u"/ran.txt"_qs;
    const QByteArray sha = server.serve(u"packages/Setupeng.sh"_qs,
                                        "#!/bin/sh\necho ran >> '" + marker.toUtf8() + "'\n");
    server.serve(u"lists/applications.xml"_qs,
                 "<L><Component ComponentName=\"Kavrel Harvane\" ComponentVersion=\"9.0\" "
                 "FileName=\"Setup\" FileExtension=\"sh\" PackageSize=\"1 MB\" "
                 "Description=\"Faster.\" SHA256_eng=\""
                     + sha + "\"/></L>");
    useUpdateServer(server, true);
    declineStatistics();
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());

    movePointerAway();
    ASSERT_TRUE(support::pressKeys(window, {u"alt+w"_qs, u"Up"_qs, u"Return"_qs}));
    QString dialog;
    ASSERT_TRUE(waitUntil([&] { return !(dialog = otherWindow(window)).isEmpty(); }))
        << "no update dialog";
    support::saveScreen(u"harvane-update-offered"_qs);
    ASSERT_TRUE(clickUpdate(dialog));
    EXPECT_TRUE(waitUntil([&] { return support::readFile(marker) == "ran\n"; }))
        << "the package did not run";
    EXPECT_TRUE(waitUntil([&] { return !support::isShown(dialog); }))
        << "the dialog closes once the package has run";
    EXPECT_EQ(support::readFile(marker), "ran\n");
    const QString download =
        platform::knownFolder(platform::Folder::Temporary) + u"/Setupeng.sh"_qs;
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(download); }))
        << "the package is not kept once its installer has ended";
}

TEST_F(HarvaneProgram, APatchIsToldInTheStatusPaneAndByABalloonWhoseClickOffersIt)
{
    support::HttpsServer server;
    server.trust();
    const QString marker = platform::knownFolder(platform::Folder::Temporary) + u"/ran.txt"_qs;
    const QByteArray sha = server.serve(u"packages/patch.sh"_qs,
                                        "#!/bin/sh\necho patched >> '" + marker.toUtf8() + "'\n");
    server.serve(u"lists/applications.xml"_qs,
                 "<L><WebUpdate Version=\"2.0\"/><Component ComponentName=\"Kavrel Harvane Patch "
                 "XP\" ComponentVersion=\"9.0\" FileName=\"patch\" FileExtension=\"sh\" "
                 "SHA256=\""
                     + sha + "\"/></L>");
    platform::Registry::machine().setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs,
                                            u"5.1.2600 Service Pack 3"_qs);
    useUpdateServer(server, true);
    declineStatistics();
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());

    movePointerAway();
    ASSERT_TRUE(support::pressKeys(window, {u"alt+w"_qs, u"Up"_qs, u"Return"_qs}));
    QString balloon;
    ASSERT_TRUE(waitUntil([&] { return !(balloon = otherWindow(window, 100)).isEmpty(); }))
        << "no balloon";
    support::saveScreen(u"harvane-update-notice"_qs);
    EXPECT_TRUE(support::readFile(marker).isEmpty()) << "a patch alone opens no dialog";

    const QRect place = support::windowGeometry(balloon);
    ASSERT_TRUE(support::clickInWindow(balloon, QPoint(place.width() / 2, place.height() / 2)));
    QString dialog;
    ASSERT_TRUE(waitUntil([&] {
        dialog = otherWindow(window);
        return !dialog.isEmpty() && dialog != balloon;
    })) << "the balloon's click opens no dialog";
    support::saveScreen(u"harvane-update-patch-offered"_qs);
    ASSERT_TRUE(clickUpdate(dialog));
    EXPECT_TRUE(waitUntil([&] { return support::readFile(marker) == "patched\n"; }));
    platform::Registry::machine().setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs,
                                            u"6.1.7601 Service Pack 1"_qs);
}

TEST_F(HarvaneProgram, ExitTellsHowToStartAgainUntilTheUserDeclinesIt)
{
    // Exit is the File menu's last entry.
    const QStringList exit = {u"alt+f"_qs, u"Up"_qs, u"Return"_qs};
    QProcess& first = launch();
    const QString window = support::waitForWindow(kTitle);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(window).height() > 200; }));
    movePointerAway();
    ASSERT_TRUE(support::pressKeys(window, exit));
    const QString hint = support::waitForAnotherWindow(kTitle, {window});
    ASSERT_FALSE(hint.isEmpty()) << "no hint before the launcher ends";
    support::saveScreen(u"harvane-exit-hint"_qs);
    EXPECT_EQ(first.state(), QProcess::Running);

    // "Don't show this anymore." stands at the hint's left, above its buttons.
    constexpr int kCheckBoxLeft = 25;
    constexpr int kCheckBoxFromBottom = 79;
    const QRect place = support::windowGeometry(hint);
    ASSERT_TRUE(
        support::clickInWindow(hint, QPoint(kCheckBoxLeft, place.height() - kCheckBoxFromBottom)));
    // The click took the focus; the next is OK.
    ASSERT_TRUE(support::pressKeys(hint, {u"Tab"_qs, u"space"_qs}));
    ASSERT_TRUE(ends(first));
    EXPECT_TRUE(support::readFile(settingsFile()).contains("<Exit ShowDialog=\"0\"/>"))
        << support::readFile(settingsFile()).constData();

    QProcess& second = launch();
    const QString again = support::waitForWindow(kTitle);
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(again).height() > 200; }));
    movePointerAway();
    ASSERT_TRUE(support::pressKeys(again, exit));
    EXPECT_TRUE(ends(second)) << "the declined hint came again";
}

TEST_F(HarvaneProgram, AStoredPlaceOffTheScreenPutsTheWindowAtAHundred)
{
    writeSettings("5000", "200", "0");
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        return support::windowGeometry(window).topLeft() == QPoint(100, 200);
    })) << support::windowGeometry(window).x()
        << "," << support::windowGeometry(window).y();
}

TEST_F(HarvaneProgram, ASecondStartWithClearRebuildsTheSettingsFromTheirDefaults)
{
    writeSettings("300", "200", "1");
    QProcess& first = launch();
    ASSERT_FALSE(support::waitForWindow(kTitle).isEmpty());
    QProcess& clear = launch({u"-clear"_qs});
    ASSERT_TRUE(ends(clear));
    EXPECT_TRUE(waitUntil(
        [] { return !support::readFile(settingsFile()).contains("EnablePormica=\"1\""); }));
    QProcess& exit = launch({u"-exit"_qs});
    ASSERT_TRUE(ends(exit));
    ASSERT_TRUE(ends(first));
    const support::Finished lint = support::run(u"xmllint"_qs, {u"--noout"_qs, settingsFile()});
    EXPECT_EQ(lint.exitCode, 0);
    EXPECT_TRUE(support::readFile(settingsFile()).contains("HideDragdropText=\"0\""));
}

/// A web server on this machine that takes one request, writes its body to `file` and ends.
class StatisticsServer
{
public:
    explicit StatisticsServer(const QString& file)
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(u"python3"_qs, {u"-c"_qs, QString::fromUtf8(R"(
import http.server, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        open(sys.argv[1], "wb").write(body)
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.handle_request()
)"),
                                       file});
        m_server.waitForReadyRead(10000);
        m_port = m_server.readLine().trimmed().toInt();
    }
    ~StatisticsServer()
    {
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished();
    }

    QString address() const { return u"http://127.0.0.1:%1/events"_qs.arg(m_port); }

private:
    QProcess m_server;
    int m_port = 0;
};

TEST_F(HarvaneProgram, AStartIsKeptAsAnEventWhenAllowedAndSentToTheStatisticsServer)
{
    allowStatistics();
    const QString window = launchFirst();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(clickGridItem(window, Music));
    ASSERT_TRUE(waitUntil([&] { return support::readFile(eventsFile()).contains("AppStart"); }));

    const QString received =
        platform::knownFolder(platform::Folder::Temporary) + u"/received.json"_qs;
    StatisticsServer server(received);
    platform::Registry::user().setString(u"Software\\Kavrel\\Statistics"_qs, u"Address"_qs,
                                         server.address());
    ASSERT_EQ(StatisticsSend(), 0);
    const support::Finished read = support::runPython(
        u"import json, sys\n"
        "event = json.load(open(sys.argv[1]))['events'][0]\n"
        "values = {value['name']: value for value in event['values']}\n"
        "print(event['event'], event['group'], values['ApplicationId']['value'],\n"
        "      values['ApplicationId']['type'], values['TimeStamp']['type'])\n"_qs,
        {received});
    EXPECT_EQ(read.output.trimmed(), "AppStart apps0 10 integer string") << read.errors.constData();
}

} // namespace

TEST_F(HarvaneProgram,
       AnUnsupportedPhoneIsOfferedTheNewerSuiteAndAnExitMeanwhileOnlyBringsTheWindowBack)
{
    support::VirtualPhone phone({u"--model"_qs, u"XP-1"_qs});
    QProcess& launcher = launch();
    // The offer carries the main window's title and may show before the main window is found.
    const QString window = support::waitForMainWindow(kTitle);
    ASSERT_FALSE(window.isEmpty());
    const QString offer = support::waitForDialogOf(kTitle, window);
    ASSERT_FALSE(offer.isEmpty()) << "the unsupported phone was not told";
    // The offer is whole once the launcher has drawn it. Until then the launcher may not have read
    // that the offer came up, and the activation that it asks for then would reach the window
    // manager after a minimise given meanwhile, which shows both windows again.
    ASSERT_TRUE(support::waitUntilPainted(offer));
    support::saveScreen(u"harvane-unsupported-phone"_qs);
    EXPECT_TRUE(selectedPhone().isEmpty()) << "the unsupported phone was selected";

    ASSERT_EQ(support::run(u"xdotool"_qs, {u"windowminimize"_qs, window}).exitCode, 0);
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(window); }));
    // Exit is the tray menu's last entry.
    const QString icon = support::TrayBar::waitForIcon(u"Harvane"_qs);
    ASSERT_FALSE(icon.isEmpty());
    const qint64 launcherProcess = launcherId(offer);
    const QStringList shown = otherWindowsOf(launcherProcess, {}) << window;
    ASSERT_TRUE(support::TrayBar::click(icon, 3));
    // The keys go to the menu once it shows.
    ASSERT_TRUE(waitUntil([&] { return !otherWindowsOf(launcherProcess, shown).isEmpty(); }))
        << "the tray menu did not open";
    ASSERT_EQ(support::run(u"xdotool"_qs, {u"key"_qs, u"Up"_qs, u"Return"_qs}).exitCode, 0);
    EXPECT_TRUE(waitUntil([&] { return support::isShown(window); })) << "the window stayed away";
    EXPECT_EQ(launcher.state(), QProcess::Running);
    EXPECT_TRUE(support::isShown(offer)) << "the offer went without an answer";
    support::saveScreen(u"harvane-unsupported-phone-after-exit"_qs);

    phone.unplug();
    EXPECT_TRUE(support::waitUntilGone(offer)) << "the offer outlived the last unsupported phone";
    EXPECT_EQ(launcher.state(), QProcess::Running);
}
