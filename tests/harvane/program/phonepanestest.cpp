// The launcher's phone side as a user meets it: phones that come and go, renaming one, its text
// messages, the panes that a phone's display choices show, and a phone in a USB mode without
// phone services.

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

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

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

QString selectedPhone()
{
    return platform::Registry::user()
        .string(u"Software\\Kavrel\\Portmoot"_qs, u"selectedPhone"_qs)
        .value_or(u"<none>"_qs);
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
    const QString file = QDir::temp().filePath(u"harvane-phone-column.png"_qs);
    support::run(u"ffmpeg"_qs,
                 {u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs, u"x11grab"_qs, u"-i"_qs,
                  qEnvironmentVariable("DISPLAY"), u"-frames:v"_qs, u"1"_qs, file});
    const QImage screen(file);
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

/// The phones whose text-message support the launcher has asked for, as its log tells.
qsizetype phonesAnnounced()
{
    const QString log = QString::fromUtf8(support::readFile(
        platform::knownFolder(platform::Folder::Temporary) + u"/QellALog.txt"_qs));
    return log.count(u"isSMSsupported()2->"_qs);
}

class PhonePanes : public LauncherRun
{
protected:
    PhonePanes()
        : LauncherRun(u"harvane-phone-panes"_qs)
    {}

    [[nodiscard]] bool click(QPoint at) const
    {
        return support::run(u"xdotool"_qs,
                            {u"mousemove"_qs, u"--window"_qs, m_window, QString::number(at.x()),
                             QString::number(at.y()), u"click"_qs, u"1"_qs})
                   .exitCode
               == 0;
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
    QThread::msleep(500);
    support::saveScreen(u"harvane-settings-menu"_qs);
    ASSERT_TRUE(support::pressKeys(m_window, {u"r"_qs}));
    QThread::msleep(500);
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
    QThread::msleep(500);
    support::saveScreen(u"harvane-help-menu"_qs);
    ASSERT_TRUE(support::pressKeys(m_window, {u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Return"_qs}));
    const QString message = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(message.isEmpty());
    QThread::msleep(500);
    support::saveScreen(u"harvane-support-message"_qs);
    ASSERT_TRUE(support::pressKeys(message, {u"Return"_qs}));
    EXPECT_TRUE(support::waitUntilGone(message));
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
    QThread::msleep(500);
    ASSERT_TRUE(support::pressKeys(m_window, {u"e"_qs}));
    const QString dialog = support::waitForAnotherWindow(kTitle, {m_window});
    ASSERT_FALSE(dialog.isEmpty());
    support::saveScreen(u"harvane-settings-dialog"_qs);

    // OK stores the display choices of each phone from its page.
    const QRect place = support::windowGeometry(dialog);
    ASSERT_EQ(
        support::run(u"xdotool"_qs,
                     {u"mousemove"_qs, u"--window"_qs, dialog, QString::number(place.width() - 99),
                      QString::number(place.height() - 26), u"click"_qs, u"1"_qs})
            .exitCode,
        0);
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
