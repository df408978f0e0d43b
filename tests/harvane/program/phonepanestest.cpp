// The launcher's phone side as a user meets it: phones that come and go, renaming one, its text
// messages and a phone in a USB mode without phone services.

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

const QString kTitle = u"Kavrel Harvane"_qs;

// Places in the main window, from its top left corner; the tool bar lies at the bottom of the
// phone column.
const QPoint kPhoneList(70, 15 + 60);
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

/// The phones whose text-message support the launcher has asked for, as its log tells.
qsizetype phonesAnnounced()
{
    const QString log = QString::fromUtf8(support::readFile(
        platform::knownFolder(platform::Folder::Temporary) + u"/QellALog.txt"_qs));
    return log.count(u"isSMSsupported()2->"_qs);
}

class PhonePanes : public testing::Test
{
protected:
    ~PhonePanes() override
    {
        if (m_launcher.state() != QProcess::NotRunning) {
            m_launcher.kill();
            m_launcher.waitForFinished();
        }
    }

    void SetUp() override { ASSERT_TRUE(m_tray.isRunning()) << "trayer did not start"; }

    void TearDown() override
    {
        if (HasFailure())
            support::saveScreen(u"harvane-phone-panes"_qs);
    }

    QString launch()
    {
        m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.start(platform::findProgram(u"Harvane"_qs), {});
        EXPECT_TRUE(m_launcher.waitForStarted());
        m_window = support::waitForWindow(kTitle);
        return m_window;
    }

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

    QString m_window;

private:
    support::TrayBar m_tray;
    QProcess m_launcher;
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
