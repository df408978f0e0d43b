// The launcher's phone side as a user meets it: phones that come and go, renaming one, its text
// messages, the panes that a phone's display choices show, a phone in a USB mode without phone
// services, files dragged from another program, and new software for a phone.

#include "launcherrun.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using support::waitUntil;

const QString kTitle = u"Kavrel Harvane"_qs;

// Places in the main window, from its top left corner; the tool bar lies at the bottom of the
// phone column.
const QPoint kPhoneList(70, 15 + 60);
const QPoint kSettingsMenu(88, 45);
const QPoint kHelpMenu(131, 45);
constexpr int kMessagesButtonX = 152;
constexpr int kToolBarFromBottom = 17;
// In the launcher's dialogs, the first of the buttons at the bottom right.
constexpr int kFirstButtonFromRight = 97;
constexpr int kButtonFromBottom = 26;
// From a phone's coming to the launcher's reading of its contacts, with a margin.
constexpr qint64 kContactReading = 17000;

/// A file in the test's own temporary folder: the machine's is shared with every other run of the
/// same tests, whose files would meet these.
QString temporaryFile(const QString& name)
{
    return platform::knownFolder(platform::Folder::Temporary) + u'/' + name;
}

QString friendlyName(const support::VirtualPhone& phone)
{
    const QString listed =
        QString::fromUtf8(support::run(platform::findProgram(u"vphone"_qs), {u"list"_qs}).output);
    const QRegularExpression row(u"^"_qs + phone.serial()
                                     + u"\\s+\\S+\\s+(?:un)?plugged\\s+(?:selected\\s+)?(.*)$"_qs,
                                 QRegularExpression::MultilineOption);
    return row.match(listed).captured(1).trimmed();
}

/// The colours in the band of the phone column just above the tool bar: the dark background
/// alone while the message pane is collapsed or hidden, its entries' texts while it shows them.
qsizetype coloursAboveToolBar(const QString& window)
{
    const QImage screen = support::grabScreen();
    const QRect place = support::windowGeometry(window);
    const QRect band(place.left() + 10, place.bottom() - 120, 120, 70);
    QSet<QRgb> colours;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (screen.valid(x, y))
                colours.insert(screen.pixel(x, y));
    return colours.size();
}

/// A settings file whose one phone section holds the phone's choice of showing its messages.
void writeMessageChoice(const QString& serial, const QByteArray& showMessages)
{
    support::writeFile(platform::knownFolder(platform::Folder::AppData)
                           + u"/Kavrel/Portmoot/Settings.xml"_qs,
                       "<?xml version='1.0' encoding='UTF-8'?>\n<UISettings Version=\"2.0\">"
                       "<WindowPosition/><AudioConversion/><VideoConversion/><Notifications/>"
                       "<WebUpdate CheckFrequency=\"10\" LastCheck=\"0\"/><SMSMessage/>"
                       "<ApplicationPositions/><Exit/><AutomaticStartup/><Dragdrop/>"
                       "<Pormica EnablePormica=\"0\" PermanentSelection=\"No\"/><Imei_"
                           + serial.toLatin1() + " ShowMessages=\"" + showMessages
                           + "\" ShowCalendar=\"false\"/></UISettings>\n");
}

QString settingsFile()
{
    return platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Portmoot/Settings.xml"_qs;
}

/// Presses the left button in `from`, moves the pointer in steps to `to` in `window` and lets go.
[[nodiscard]] bool dragBetween(const QString& from, const QString& window, QPoint to)
{
    const auto xdotool = [](const QStringList& arguments) {
        return support::run(u"xdotool"_qs, arguments).exitCode == 0;
    };
    if (!xdotool(
            {u"mousemove"_qs, u"--window"_qs, from, u"40"_qs, u"40"_qs, u"mousedown"_qs, u"1"_qs}))
        return false;
    const QRect place = support::windowGeometry(window);
    const QPoint start = support::windowGeometry(from).topLeft() + QPoint(40, 40);
    const QPoint end = place.topLeft() + to;
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = start + (end - start) * step / kSteps;
        if (!xdotool({u"mousemove"_qs, QString::number(at.x()), QString::number(at.y())}))
            return false;
        QThread::msleep(50);
    }
    // The target answers the last position before it is told of the drop.
    QThread::msleep(300);
    return xdotool({u"mouseup"_qs, u"1"_qs});
}

QString launcherLog()
{
    return QString::fromUtf8(support::readFile(platform::knownFolder(platform::Folder::Temporary)
                                               + u"/QellALog.txt"_qs));
}

/// The phones whose text-message support the launcher has asked for, as its log tells.
qsizetype phonesAnnounced()
{
    return launcherLog().count(u"isSMSsupported()2->"_qs);
}

class PhonePanes : public LauncherRun
{
protected:
    PhonePanes()
        : LauncherRun(u"harvane-phone-panes"_qs)
    {}

    [[nodiscard]] bool click(QPoint at) const { return support::clickInWindow(m_window, at); }

    /// Starts the launcher and waits until it has selected `phone` and written its folders, where
    /// dropped files go.
    [[nodiscard]] bool launchWithFolders(const support::VirtualPhone& phone)
    {
        if (launch().isEmpty())
            return false;
        const auto selected = [&] { return selectedPhone() == phone.serial(); };
        const auto written = [] {
            return support::readFile(settingsFile()).contains("FileLocation");
        };
        return waitUntil(selected) && waitUntil(written);
    }

    /// Starts a program of its own that drags `file`; returns its window, empty when none came.
    static QString startDragSource(QProcess& source, const QString& file)
    {
        source.start(QCoreApplication::applicationDirPath() + u"/harvane_dragsource"_qs, {file});
        return support::waitForWindow(u"Drag source"_qs);
    }

    /// Holds the left button on the phone list for longer than the two seconds of a rename.
    [[nodiscard]] bool longPressOnPhoneList() const
    {
        const QString x = QString::number(kPhoneList.x());
        const QString y = QString::number(kPhoneList.y());
        if (support::run(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, m_window, x, y,
                                         u"mousedown"_qs, u"1"_qs})
                .exitCode
            != 0)
            return false;
        QThread::msleep(2500);
        return support::run(u"xdotool"_qs, {u"mouseup"_qs, u"1"_qs}).exitCode == 0;
    }
};

} // namespace

TEST_F(PhonePanes, PhonesComeAndGoAndTheSelectedOneIsPublished)
{
    support::VirtualPhone first({"--name", "Ada's phone"});
    first.seed(2, 7);
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == first.serial(); }));
    support::saveScreen(u"harvane-phone-pane-one-phone"_qs);

    const int bottom = support::windowGeometry(m_window).height();
    ASSERT_TRUE(click({kMessagesButtonX, bottom - kToolBarFromBottom}));
    // Only for the picture: the pane grows in steps once the messages are read.
    QThread::msleep(3000);
    support::saveScreen(u"harvane-phone-pane-messages"_qs);

    support::VirtualPhone second({"--name", "Second phone"});
    EXPECT_TRUE(waitUntil([] { return phonesAnnounced() == 2; }));
    support::saveScreen(u"harvane-phone-pane-two-phones"_qs);
    EXPECT_EQ(selectedPhone(), first.serial());

    first.unplug();
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == second.serial(); }));
    second.unplug();
    ASSERT_TRUE(waitUntil([&] { return selectedPhone().isEmpty(); }));
    support::saveScreen(u"harvane-phone-pane-no-phone"_qs);
}

TEST_F(PhonePanes, TheSelectedPhonesMessagesShowWithoutAskingUnlessItsChoiceHidesThem)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    phone.seed(0, 3);
    writeMessageChoice(phone.serial(), "true");
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    EXPECT_TRUE(waitUntil([&] { return coloursAboveToolBar(m_window) > 20; }))
        << coloursAboveToolBar(m_window);
    support::saveScreen(u"harvane-phone-pane-messages-shown"_qs);

    phone.unplug();
    ASSERT_TRUE(waitUntil([&] { return selectedPhone().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return coloursAboveToolBar(m_window) < 5; }))
        << coloursAboveToolBar(m_window);
    support::saveScreen(u"harvane-phone-pane-messages-gone"_qs);
}

TEST_F(PhonePanes, APhoneWhoseChoiceHidesItsMessagesShowsNoMessagePane)
{
    support::VirtualPhone phone({"--name", "Quiet phone"});
    phone.seed(0, 3);
    writeMessageChoice(phone.serial(), "false");
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    // The pane would grow within a second of the selection; give it three.
    QThread::msleep(3000);
    EXPECT_LT(coloursAboveToolBar(m_window), 5);
    support::saveScreen(u"harvane-phone-pane-messages-hidden"_qs);
}

TEST_F(PhonePanes, ALongPressRenamesThePhone)
{
    support::VirtualPhone phone({"--name", "Old name"});
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    ASSERT_TRUE(longPressOnPhoneList());
    ASSERT_TRUE(support::pressKeys(m_window, {u"ctrl+a"_qs, u"BackSpace"_qs}));
    ASSERT_TRUE(support::typeText(m_window, u"New name"_qs));
    support::saveScreen(u"harvane-phone-pane-renaming"_qs);
    ASSERT_TRUE(support::pressKeys(m_window, {u"Return"_qs}));
    EXPECT_TRUE(waitUntil([&] { return friendlyName(phone) == u"New name"_qs; }))
        << friendlyName(phone).toStdString();
}

TEST_F(PhonePanes, TheSettingsMenuRenamesTheSelectedPhone)
{
    support::VirtualPhone phone({"--name", "Old name"});
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    ASSERT_TRUE(click(kSettingsMenu));
    const QString menu = support::waitForMenuOf(m_window);
    ASSERT_FALSE(menu.isEmpty()) << "the Settings menu did not open";
    EXPECT_TRUE(support::waitUntilPainted(menu));
    support::saveScreen(u"harvane-settings-menu"_qs);
    ASSERT_TRUE(support::pressKeys(m_window, {u"r"_qs}));
    // Keys pressed while the menu still holds the keyboard would go to it.
    ASSERT_TRUE(support::waitUntilGone(menu)) << "the Settings menu stayed open";
    ASSERT_TRUE(support::pressKeys(m_window, {u"ctrl+a"_qs, u"BackSpace"_qs}));
    ASSERT_TRUE(support::typeText(m_window, u"Menu name"_qs));
    ASSERT_TRUE(support::pressKeys(m_window, {u"Return"_qs}));
    EXPECT_TRUE(waitUntil([&] { return friendlyName(phone) == u"Menu name"_qs; }))
        << friendlyName(phone).toStdString();
}

TEST_F(PhonePanes, ReinstallingSupportFromTheHelpMenuEndsInItsMessage)
{
    support::VirtualPhone phone;
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    ASSERT_TRUE(click(kHelpMenu));
    const QString menu = support::waitForMenuOf(m_window);
    ASSERT_FALSE(menu.isEmpty()) << "the Help menu did not open";
    EXPECT_TRUE(support::waitUntilPainted(menu));
    support::saveScreen(u"harvane-help-menu"_qs);
    ASSERT_TRUE(support::pressKeys(m_window, {u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Return"_qs}));
    const QString message = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(message.isEmpty());
    EXPECT_TRUE(support::waitUntilPainted(message));
    support::saveScreen(u"harvane-support-message"_qs);
    ASSERT_TRUE(support::pressKeys(message, {u"Return"_qs}));
    EXPECT_TRUE(support::waitUntilGone(message));
}

/// The busy box of a support installation stands for the window: a click on the tray icon meanwhile
/// does not bring back the minimised window, and once the installation has ended it does.
TEST_F(PhonePanes, TheTrayIconIsIgnoredWhileSupportIsInstalledBehindTheBusyBox)
{
    support::VirtualPhone phone;
    // Each of the installation's five steps takes three seconds.
    phone.set({"service", "Messages", "outdated"});
    phone.fault({"slow", "3000", "--function", "SARVInstallDeviceService"});
    ASSERT_FALSE(launch().isEmpty());
    const QString icon = support::TrayBar::waitForIcon(u"Harvane"_qs);
    ASSERT_FALSE(icon.isEmpty());

    // The launcher asks before it updates the phone's support; Yes is the first of its buttons.
    const QString question = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(question.isEmpty()) << "the outdated support was not told";
    const QRect place = support::windowGeometry(question);
    ASSERT_TRUE(support::clickInWindow(question, QPoint(place.width() - kFirstButtonFromRight,
                                                        place.height() - kButtonFromBottom)));
    ASSERT_TRUE(support::waitUntilGone(question));
    const QString busy = support::waitForAnotherWindow(kTitle, {m_window, question});
    ASSERT_FALSE(busy.isEmpty()) << "no busy box";
    support::saveScreen(u"harvane-support-busy-box"_qs);

    ASSERT_EQ(support::run(u"xdotool"_qs, {u"windowminimize"_qs, m_window}).exitCode, 0);
    ASSERT_TRUE(waitUntil([&] { return !support::isShown(m_window); }));
    ASSERT_TRUE(support::TrayBar::click(icon));
    EXPECT_FALSE(waitUntil([&] { return support::isShown(m_window); }, std::chrono::seconds(3)))
        << "the tray icon brought the window back over the busy box";

    // The installation ends in its message; once that is read the icon brings the window back.
    const QString message = support::waitForAnotherWindow(kTitle, {m_window, question, busy});
    ASSERT_FALSE(message.isEmpty()) << "the installation's end was not told";
    support::saveScreen(u"harvane-support-installed"_qs);
    ASSERT_TRUE(support::pressKeys(message, {u"Return"_qs}));
    ASSERT_TRUE(support::waitUntilGone(message));
    ASSERT_TRUE(support::TrayBar::click(icon));
    EXPECT_TRUE(waitUntil([&] { return support::isShown(m_window); }));
}

TEST_F(PhonePanes, APhoneInAUsbModeWithoutPhoneServicesPublishesNoSerial)
{
    support::VirtualPhone phone;
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    phone.set({"usb-mode", "3"});
    ASSERT_TRUE(waitUntil([&] { return selectedPhone().isEmpty(); }));
    support::saveScreen(u"harvane-phone-pane-wrong-mode"_qs);
    phone.set({"usb-mode", "5"});
    EXPECT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
}

TEST_F(PhonePanes, TheSettingsHaveAPageForAPhoneThatWasThereAtStart)
{
    support::VirtualPhone phone;
    // Any text but "true" reads as not shown; the phone's page stores its choice as "false".
    writeMessageChoice(phone.serial(), "1");
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    ASSERT_TRUE(click(kSettingsMenu));
    ASSERT_FALSE(support::waitForMenuOf(m_window).isEmpty()) << "the Settings menu did not open";
    ASSERT_TRUE(support::pressKeys(m_window, {u"e"_qs}));
    const QString dialog = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(dialog.isEmpty());
    support::saveScreen(u"harvane-settings-dialog"_qs);

    // OK stores the display choices of each phone from its page.
    const QRect place = support::windowGeometry(dialog);
    ASSERT_TRUE(support::clickInWindow(dialog, QPoint(place.width() - 99, place.height() - 26)));
    ASSERT_TRUE(support::waitUntilGone(dialog));
    const QString settings =
        platform::knownFolder(platform::Folder::AppData) + u"/Kavrel/Portmoot/Settings.xml"_qs;
    EXPECT_TRUE(waitUntil([&] {
        const support::Finished read = support::run(
            u"xmllint"_qs,
            {u"--xpath"_qs, u"string(//Imei_%1/@ShowMessages)"_qs.arg(phone.serial()), settings});
        return read.output.trimmed() == "false";
    }));
}

TEST_F(PhonePanes, FilesDraggedFromAnotherProgramReachThePhoneAndStayWhereTheyWere)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    ASSERT_TRUE(launchWithFolders(phone));

    const QString dropped = temporaryFile(u"harvane-dragged-notes.txt"_qs);
    support::writeFile(dropped, "dragged text");
    QProcess source;
    const QString sourceWindow = startDragSource(source, dropped);
    ASSERT_FALSE(sourceWindow.isEmpty());

    ASSERT_TRUE(dragBetween(sourceWindow, m_window, {70, 130}));
    // Taken as a copy: a file manager would delete the source of a move.
    ASSERT_TRUE(waitUntil([&] { return source.canReadLine() || source.waitForReadyRead(100); }));
    EXPECT_EQ(source.readLine().trimmed(), "copy");

    const QString summary = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(summary.isEmpty());
    QThread::msleep(500);
    support::saveScreen(u"harvane-drop-summary"_qs);
    ASSERT_TRUE(support::pressKeys(summary, {u"Return"_qs}));
    EXPECT_EQ(phone.fileContents(u"E:\\Others\\harvane-dragged-notes.txt"_qs), "dragged text");
    EXPECT_EQ(support::readFile(dropped), "dragged text");
    EXPECT_TRUE(source.waitForFinished());
    // The phone's sections, its memories' names among them, leave the file readable.
    EXPECT_EQ(support::run(u"xmllint"_qs, {u"--noout"_qs, settingsFile()}).exitCode, 0);
    QFile::remove(dropped);
}

/// The check for phone software comes half a minute after the start, once per arming; its
/// balloon starts the maker's updater.
TEST_F(PhonePanes, NewPhoneSoftwareIsAnnouncedOnceAndItsBalloonStartsTheUpdater)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    phone.set({"new-software", "on"});
    const QString started = temporaryFile(u"harvane-updater-started"_qs);
    QFile::remove(started);
    const QString updater = temporaryFile(u"harvane-updater.sh"_qs);
    support::writeFile(updater, "#!/bin/sh\necho started > '" + started.toUtf8() + "'\n");
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(platform::Registry::machine().setString(u"Software\\Kavrel\\Kavrel Wexholt"_qs,
                                                        u"AppPath"_qs, updater));

    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    ASSERT_TRUE(
        waitUntil([] { return support::readFile(settingsFile()).contains("CheckPhoneSW=\"0\""); },
                  std::chrono::seconds(60)));
    // The balloon of the connection lasts ten seconds, and is gone by the time of the check.
    QString balloon;
    ASSERT_TRUE(waitUntil([&] {
        balloon = otherWindowsOf(launcherId(m_window), {m_window}).value(0);
        return !balloon.isEmpty();
    }));
    QThread::msleep(500);
    support::saveScreen(u"harvane-phone-software-balloon"_qs);

    const QRect place = support::windowGeometry(balloon);
    ASSERT_TRUE(support::clickInWindow(balloon, QPoint(place.width() / 2, place.height() / 2)));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(started); }));
    QFile::remove(started);
    QFile::remove(updater);
}

/// With only supported phones the check at the first show has nothing to say: it is armed once,
/// runs 800 ms later as for a phone that came, and leaves the welcome text standing.
TEST_F(PhonePanes, TheFirstShowLooksForUnsupportedPhonesOnceAndFindsNone)
{
    support::VirtualPhone phone;
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    ASSERT_TRUE(waitUntil(
        [] { return launcherLog().contains(u"startUnsupportedPhoneConnectedCheck(0)"_qs); }));
    const QString log = launcherLog();
    EXPECT_EQ(log.count(u"startUnsupportedPhoneConnectedCheck - 1"_qs), 1);
    // Every check ends at the count of unsupported phones.
    EXPECT_EQ(log.count(u"startUnsupportedPhoneConnectedCheck("_qs),
              log.count(u"startUnsupportedPhoneConnectedCheck - 2!!"_qs));
    EXPECT_FALSE(log.contains(u"startUnsupportedPhoneConnectedCheck - 4"_qs));
    support::saveScreen(u"harvane-supported-phone-welcome"_qs);
}

TEST_F(PhonePanes, ABatteryGettingLowIsToldInABalloon)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    // The balloon of the connection goes after ten seconds.
    const qint64 launcher = launcherId(m_window);
    ASSERT_TRUE(waitUntil([&] { return otherWindowsOf(launcher, {m_window}).isEmpty(); },
                          std::chrono::seconds(20)));
    phone.set({"battery", "10", "on-battery"});
    EXPECT_TRUE(waitUntil([&] { return otherWindowsOf(launcher, {m_window}).size() == 1; }));
    QThread::msleep(500);
    support::saveScreen(u"harvane-battery-low"_qs);
}

/// The end of the launcher does not wait for a phone that is in the middle of a copy: the copy is
/// cut off and no part of the file stays on the phone.
TEST_F(PhonePanes, AnExitDuringACopyEndsAtOnceAndLeavesNoPartOnThePhone)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    ASSERT_TRUE(launchWithFolders(phone));
    const qint64 launcher = launcherId(m_window);

    const QString dropped = temporaryFile(u"harvane-large-notes.txt"_qs);
    support::writeFile(dropped, QByteArray(4 << 20, 'x'));
    QProcess source;
    const QString sourceWindow = startDragSource(source, dropped);
    ASSERT_FALSE(sourceWindow.isEmpty());
    // Each piece of the file now takes a fifth of a second: the copy takes many seconds.
    phone.fault({"slow", "200", "--function", "SARVCopyFile"});
    ASSERT_TRUE(dragBetween(sourceWindow, m_window, {70, 130}));
    // The copy holds a file session of its own while it runs.
    ASSERT_TRUE(waitUntil([] {
        const QString log = launcherLog();
        return log.count(u"OpenFS: 0"_qs) > log.count(u"CloseFS"_qs);
    }));
    QThread::msleep(1000);
    support::saveScreen(u"harvane-copy-before-exit"_qs);

    QElapsedTimer exiting;
    exiting.start();
    support::run(platform::findProgram(u"Harvane"_qs), {u"-exit"_qs});
    EXPECT_TRUE(waitUntil([&] { return ::kill(pid_t(launcher), 0) != 0; }));
    EXPECT_LT(exiting.elapsed(), 5000);
    phone.fault({"clear"});
    EXPECT_TRUE(phone.fileContents(u"E:\\Others\\harvane-large-notes.txt"_qs).isEmpty());
    EXPECT_EQ(support::readFile(dropped).size(), 4 << 20);
    source.waitForFinished();
    QFile::remove(dropped);
}

/// A new message is told in a balloon, whose click opens that message in Palisade.
TEST_F(PhonePanes, ANewMessagesBalloonOpensTheMessageInPalisade)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    // By the time the balloon of the connection goes, the message thread listens to the phone.
    const qint64 launcher = launcherId(m_window);
    ASSERT_TRUE(waitUntil([&] { return otherWindowsOf(launcher, {m_window}).isEmpty(); },
                          std::chrono::seconds(20)));
    phone.deliver("0015550100", "news");
    QString balloon;
    ASSERT_TRUE(waitUntil([&] {
        balloon = otherWindowsOf(launcher, {m_window}).value(0);
        return !balloon.isEmpty();
    }));
    QThread::msleep(500);
    support::saveScreen(u"harvane-new-message-balloon"_qs);
    const QRect place = support::windowGeometry(balloon);
    ASSERT_TRUE(support::clickInWindow(balloon, QPoint(place.width() / 2, place.height() / 2)));

    // The message's identifier travels as the hexadecimal of its bytes.
    const QByteArray uid = phone.dump("messages").at(0)["uid"].toString().toLatin1();
    const QString expected = u" {DCFE9F94-57A7-47a3-BF32-055264C02DBE} 5 "_qs
                             + QString::fromLatin1(uid.toHex()) + u' ' + phone.serial();
    QString palisade;
    EXPECT_TRUE(waitUntil([&] {
        palisade = support::runningCommandsOf(u"Palisade"_qs).value(0);
        return !palisade.isEmpty();
    }));
    EXPECT_TRUE(palisade.endsWith(expected)) << palisade.toStdString();
    if (!palisade.isEmpty())
        support::run(u"kill"_qs, {palisade.section(u' ', 0, 0)});
}

/// A caller among the phone's contacts rings: the main window's call balloon names them, its
/// answer button takes the call on the phone, and the caller hanging up takes the balloon away.
TEST_F(PhonePanes, ACallFromAContactIsShownInTheCallBalloonAndAnsweredFromIt)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    phone.unplug();
    phone.importData("vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lovelace;Ada\r\n"
                            "TEL;CELL:+15550100\r\nEND:VCARD\r\n");
    phone.plug();
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    QElapsedTimer selected;
    selected.start();
    const qint64 launcher = launcherId(m_window);
    // The balloon of the connection comes and goes after ten seconds.
    ASSERT_TRUE(waitUntil([&] { return !otherWindowsOf(launcher, {m_window}).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return otherWindowsOf(launcher, {m_window}).isEmpty(); },
                          std::chrono::seconds(20)));
    // The phone's contacts are read fifteen seconds after it came; a call before names no one.
    QThread::msleep(std::max<qint64>(kContactReading - selected.elapsed(), 0));

    // The call thread listens once its session is open: ring until the balloon shows.
    const auto lastCallState = [&] {
        const QJsonArray calls = phone.dump("calls");
        return calls.isEmpty() ? QString() : calls.last()["state"].toString();
    };
    QString balloon;
    ASSERT_TRUE(waitUntil([&] {
        if (lastCallState() == u"ringing"_qs)
            phone.run("hangup");
        phone.run("ring", {"--from", "0015550100"});
        return waitUntil(
            [&] {
                balloon = otherWindowsOf(launcher, {m_window}).value(0);
                return !balloon.isEmpty();
            },
            std::chrono::milliseconds(500));
    }));
    QThread::msleep(500);
    support::saveScreen(u"harvane-call-balloon"_qs);

    ASSERT_TRUE(clickAnswer(balloon));
    EXPECT_TRUE(waitUntil([&] { return lastCallState() == u"connected"_qs; }))
        << lastCallState().toStdString();
    phone.run("hangup");
    EXPECT_TRUE(support::waitUntilGone(balloon));
    EXPECT_EQ(phone.dump("calls").size(), 1) << "rang more than once";
}

/// The folders that the launcher fills in for a new phone are those it finds at the next start.
TEST_F(PhonePanes, APhonesFoldersSurviveARestart)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    ASSERT_TRUE(launchWithFolders(phone));
    const QStringList kinds = {u"FileLocation"_qs, u"MusicLocation"_qs, u"VideoLocation"_qs,
                               u"ApplicationLocation"_qs};
    const auto locations = [&] {
        QStringList found;
        for (const QString& kind : kinds)
            found.append(QString::fromUtf8(
                support::run(u"xmllint"_qs,
                             {u"--xpath"_qs, u"string(//Imei_%1/@%2)"_qs.arg(phone.serial(), kind),
                              settingsFile()})
                    .output.trimmed()));
        return found;
    };
    QStringList first = locations();
    EXPECT_FALSE(first.contains(QString())) << first.join(u", "_qs).toStdString();
    ASSERT_TRUE(exitWithin(std::chrono::seconds(10)));
    // A folder the user chose in between is kept as well.
    QByteArray stored = support::readFile(settingsFile());
    stored.replace("FileLocation=\"" + first.at(0).toUtf8() + '"', "FileLocation=\"E:\\Notes\"");
    support::writeFile(settingsFile(), stored);
    first[0] = u"E:\\Notes"_qs;
    ASSERT_EQ(locations(), first);

    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    // Time enough for the second start to fill in the phone's folders, if it did.
    QThread::msleep(3000);
    EXPECT_EQ(locations(), first);
    EXPECT_EQ(support::readFile(settingsFile()).count("<Imei_" + phone.serial().toLatin1()), 1);
    EXPECT_EQ(support::run(u"xmllint"_qs, {u"--noout"_qs, settingsFile()}).exitCode, 0);
}

/// A phone that answers every call with busy holds nothing up at the end: the launcher ends at
/// once, its threads stopped.
TEST_F(PhonePanes, AnExitWhileThePhoneIsBusyEndsAtOnce)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    phone.seed(3, 7);
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    phone.fault({"busy"});
    // The call and battery threads open their sessions two seconds after the phone came, the
    // message thread its first reading after seven: by nine all of them retry.
    QThread::msleep(9000);
    support::saveScreen(u"harvane-busy-phone-before-exit"_qs);
    EXPECT_TRUE(exitWithin(std::chrono::seconds(5)));
    phone.fault({"clear"});
}
