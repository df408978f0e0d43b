// Harvane as a new user meets it: the launcher starts with no phone, a phone is plugged in and
// selected, a click in the grid starts the phone's contacts, a call rings in the call balloon and
// is answered from it, and a text message arrives in a balloon whose click opens it. The phone's
// side is read with its own dump: the call was taken and the message is in its inbox.

#include "launcherrun.h"

#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using support::waitUntil;

/// The contacts item, the second of the grid.
constexpr int kContactsItem = 1;
const QString kContactsView = u"{DA479C8F-72DA-407a-BF46-1FD318D8D29F} 256"_qs;
const QString kMessagesView = u"{DCFE9F94-57A7-47a3-BF32-055264C02DBE} 5"_qs;
const QString kCaller = u"0015550100"_qs;
// From a phone's coming to the launcher's reading of its contacts, with a margin.
constexpr qint64 kContactReading = 17000;

/// The command line of Palisade once it runs, which the test then ends.
QString palisadeStarted()
{
    QString command;
    (void)waitUntil([&] {
        command = support::runningCommandsOf(u"Palisade"_qs).value(0);
        return !command.isEmpty();
    });
    if (!command.isEmpty())
        support::run(u"kill"_qs, {command.section(u' ', 0, 0)});
    return command;
}

QString lastCallState(const support::VirtualPhone& phone)
{
    const QJsonArray calls = phone.dump("calls");
    return calls.isEmpty() ? QString() : calls.last()["state"].toString();
}

/// The messages of the phone's inbox that came from `number`.
QJsonArray inboxMessagesFrom(const support::VirtualPhone& phone, const QString& number)
{
    constexpr int kInbox = 1;
    QJsonArray found;
    for (const QJsonValue message : phone.dump("messages")) {
        if (message["folder"].toInt() == kInbox
            && message["addresses"].toArray().contains(QJsonValue(number)))
            found.append(message);
    }
    return found;
}

class HarvaneRun : public LauncherRun
{
protected:
    HarvaneRun()
        : LauncherRun(u"e2e-harvane"_qs)
    {}

    /// The launcher's first balloon, dialog or menu beside its main window, once one shows.
    [[nodiscard]] QString waitForBalloon() const
    {
        QString balloon;
        (void)waitUntil([&] {
            balloon = otherWindowsOf(launcherId(m_window), {m_window}).value(0);
            return !balloon.isEmpty();
        });
        return balloon;
    }

    [[nodiscard]] bool noBalloonWithin(std::chrono::milliseconds limit) const
    {
        return waitUntil([&] { return otherWindowsOf(launcherId(m_window), {m_window}).isEmpty(); },
                         limit);
    }

    /// The call thread listens once its session with the phone is open: rings until the call
    /// balloon shows, ending a call that rang before it listened.
    [[nodiscard]] QString ringUntilTheCallBalloonShows(const support::VirtualPhone& phone) const
    {
        QString balloon;
        (void)waitUntil([&] {
            if (lastCallState(phone) == u"ringing"_qs)
                phone.run("hangup");
            phone.run("ring", {"--from", kCaller});
            return waitUntil(
                [&] {
                    balloon = otherWindowsOf(launcherId(m_window), {m_window}).value(0);
                    return !balloon.isEmpty();
                },
                std::chrono::milliseconds(500));
        });
        return balloon;
    }
};

} // namespace

TEST_F(HarvaneRun, APhonePluggedInStartsItsContactsFromTheGridRingsAndGetsAMessage)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    phone.unplug();
    phone.importData("vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lovelace;Ada\r\n"
                            "TEL;CELL:+15550100\r\nEND:VCARD\r\n");
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return support::windowGeometry(m_window).height() > 200; }));
    support::saveScreen(u"e2e-harvane-no-phone"_qs);
    EXPECT_TRUE(selectedPhone().isEmpty());

    // The phone comes, is selected and told of in a balloon that goes after ten seconds.
    phone.plug();
    ASSERT_TRUE(waitUntil([&] { return selectedPhone() == phone.serial(); }));
    QElapsedTimer plugged;
    plugged.start();
    ASSERT_FALSE(waitForBalloon().isEmpty()) << "no balloon told of the phone";
    support::saveScreen(u"e2e-harvane-phone-plugged"_qs);
    ASSERT_TRUE(noBalloonWithin(std::chrono::seconds(20)));

    ASSERT_TRUE(clickGridItem(m_window, kContactsItem));
    const QString contacts = palisadeStarted();
    EXPECT_TRUE(contacts.endsWith(kContactsView)) << contacts.toStdString();

    // A call before the phone's contacts are read names no one.
    QThread::msleep(std::max<qint64>(kContactReading - plugged.elapsed(), 0));
    const QString callBalloon = ringUntilTheCallBalloonShows(phone);
    ASSERT_FALSE(callBalloon.isEmpty()) << "no call balloon";
    QThread::msleep(500);
    support::saveScreen(u"e2e-harvane-call"_qs);
    ASSERT_TRUE(clickAnswer(callBalloon));
    EXPECT_TRUE(waitUntil([&] { return lastCallState(phone) == u"connected"_qs; }))
        << lastCallState(phone).toStdString();
    phone.run("hangup");
    EXPECT_TRUE(support::waitUntilGone(callBalloon));
    EXPECT_EQ(lastCallState(phone), u"released"_qs);

    phone.deliver(kCaller, "Dinner at eight?");
    const QString messageBalloon = waitForBalloon();
    ASSERT_FALSE(messageBalloon.isEmpty()) << "no balloon told of the message";
    QThread::msleep(500);
    support::saveScreen(u"e2e-harvane-message"_qs);
    const QJsonArray received = inboxMessagesFrom(phone, kCaller);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0)["text"].toString(), u"Dinner at eight?"_qs);

    // The balloon's click opens that message, named by the hexadecimal of its identifier.
    const QRect place = support::windowGeometry(messageBalloon);
    ASSERT_TRUE(
        support::clickInWindow(messageBalloon, QPoint(place.width() / 2, place.height() / 2)));
    const QByteArray uid = received.at(0)["uid"].toString().toLatin1();
    const QString opened = palisadeStarted();
    EXPECT_TRUE(opened.endsWith(kMessagesView + u' ' + QString::fromLatin1(uid.toHex()) + u' '
                                + phone.serial()))
        << opened.toStdString();
}
