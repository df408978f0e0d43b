#include "phonefixture.h"

#include "harvane/devices/devicemanagement.h"
#include "harvane/devices/diapithread.h"
#include "harvane/devices/messagesthread.h"
#include "harvane/devices/phonedelays.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

using namespace harvane;
using support::waitUntil;

namespace {

constexpr char kAda[] = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lovelace;Ada\r\nTEL;CELL:+15550100\r\n"
                        "END:VCARD\r\n";

/// A phone with the contact Ada, listed by device management.
class PhoneThreads : public test::PhoneFixture
{
protected:
    PhoneThreads()
    {
        phone.unplug();
        phone.importData("vcf", kAda);
        EXPECT_TRUE(management.initialize({}));
        phone.plug();
        EXPECT_TRUE(waitUntil([&] { return bool(management.getDevice(phone.serial())); }));
        device = management.getDevice(phone.serial());
    }

    QString lastCallState() const
    {
        const QJsonArray calls = phone.dump("calls");
        return calls.isEmpty() ? QString() : calls.last()["state"].toString();
    }

    support::VirtualPhone phone;
    QellDeviceManagement management;
    QPointer<QellDevice> device;
};

TEST_F(PhoneThreads, ACallArrivesIsNamedFromTheContactsAndIsAnsweredAndEnded)
{
    QSignalSpy calls(&management, &QellDeviceManagement::Sig_incommingCall);
    QSignalSpy closed(&management, &QellDeviceManagement::Sig_closeCallNotification);
    // The key begins with the name field that the phone lists first.
    ASSERT_TRUE(
        waitUntil([&] { return !management.contactName(phone.serial(), "0015550100").isEmpty(); }));
    EXPECT_EQ(management.contactName(phone.serial(), "0015550100"), "Lovelace");
    EXPECT_EQ(management.contactName(phone.serial(), "+15550100"), "Lovelace");
    EXPECT_TRUE(management.contactName(phone.serial(), "15550199").isEmpty());

    // The call thread opens its session shortly after the phone came.
    ASSERT_TRUE(waitUntil([&] {
        if (lastCallState() == "ringing")
            phone.run("hangup");
        phone.run("ring", {"--from", "0015550100"});
        return waitUntil([&] { return !calls.isEmpty(); }, std::chrono::milliseconds(300));
    }));
    EXPECT_EQ(calls.first().at(0).toString(), phone.serial());
    EXPECT_TRUE(calls.first().at(1).toString().contains("0015550100;"));

    management.doReceiveCallImei(phone.serial());
    EXPECT_TRUE(waitUntil([&] { return lastCallState() == "connected"; }))
        << lastCallState().toStdString();
    phone.run("hangup");
    EXPECT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
}

TEST_F(PhoneThreads, ACallersPictureComesFromTheContacts)
{
    QImage portrait(40, 40, QImage::Format_RGB32);
    portrait.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(portrait.save(&buffer, "JPEG"));
    phone.unplug();
    ASSERT_TRUE(waitUntil([&] { return !management.getDevice(phone.serial()); }));
    phone.importData("vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Hopper;Grace\r\nTEL;CELL:+15550123\r\n"
                            "PHOTO;ENCODING=BASE64;TYPE=JPEG:"
                                + jpeg.toBase64() + "\r\n\r\nEND:VCARD\r\n");
    // The phone's contacts are read when it comes.
    phone.plug();
    ASSERT_TRUE(
        waitUntil([&] { return !management.contactName(phone.serial(), "+15550123").isEmpty(); }));
    const QString name = management.contactName(phone.serial(), "+15550123");
    EXPECT_FALSE(management.contactPicture(phone.serial(), name).isNull()) << name.toStdString();
}

TEST_F(PhoneThreads, TheBatteryIsReadAndFollowed)
{
    QSignalSpy battery(device.data(), &QellDevice::Sig_Battery);
    ASSERT_TRUE(waitUntil([&] { return device->isBatteryInfoAvailable(); }));
    phone.set({"battery", "10", "on-battery"});
    ASSERT_TRUE(waitUntil([&] { return device->batteryLevel() == 10; }));
    EXPECT_EQ(device->powerStatus(), 1u);
    EXPECT_TRUE(
        waitUntil([&] { return !battery.isEmpty() && battery.last().at(1).toUInt() == 10; }));
}

TEST_F(PhoneThreads, MessagesAreListedNewestFirstWithTheirSendersAndDeletedOnRequest)
{
    phone.deliver("0015550100", "first");
    phone.deliver("0015550199", "second");
    device->doUpdateMessages();
    ASSERT_TRUE(waitUntil([&] { return device->messages() && device->messages()->size() == 2; }));
    // Copied at once: each reading of the new messages replaces the device's list.
    QStringList senders;
    std::vector<std::int64_t> times;
    for (const QellMessageData* message : *device->messages()) {
        senders.append(message->addressList.front().text);
        times.push_back(message->messageTime.sortKey());
    }
    const auto uidOf = [](const QellMessageData& message) {
        return QByteArray(reinterpret_cast<const char*>(message.uidBytes.get()), message.uidLength);
    };
    const QByteArray newest = uidOf(*device->messages()->first());
    const QByteArray oldest = uidOf(*device->messages()->last());
    EXPECT_GE(times[0], times[1]);
    EXPECT_TRUE(senders.contains("Ada Lovelace <0015550100>")) << senders.join(", ").toStdString();
    EXPECT_TRUE(senders.contains("0015550199"));

    // The phone's identifiers are texts, which the entries hold as they are.
    const auto statusOnPhone = [&](const QByteArray& uid) {
        for (const QJsonValue message : phone.dump("messages"))
            if (message["uid"].toString() == QString::fromLatin1(uid))
                return message["status"].toInt();
        return -1;
    };
    constexpr int kUnread = 4;
    constexpr int kRead = 5;
    EXPECT_EQ(statusOnPhone(oldest), kUnread);
    device->doMessageAction(reinterpret_cast<BYTE*>(const_cast<char*>(oldest.data())),
                            oldest.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return statusOnPhone(oldest) == kRead; }));
    EXPECT_EQ(statusOnPhone(newest), kUnread);

    device->doMessageAction(reinterpret_cast<BYTE*>(const_cast<char*>(newest.data())),
                            newest.size(), 0);
    EXPECT_TRUE(waitUntil([&] { return phone.dump("messages").size() == 1; }));
    EXPECT_EQ(statusOnPhone(oldest), kRead);
    EXPECT_TRUE(waitUntil([&] { return device->messages()->size() == 1; }));
}

} // namespace

namespace {

/// The call and battery threads open and close their sessions themselves, also when the user
/// switches their notifications.
TEST_F(PhoneThreads, SwitchedNotificationsOpenAndCloseTheSessionsOnTheirThreads)
{
    const auto handlesOf = [&](const QString& kind) {
        int count = 0;
        for (const QJsonValue handle : phone.dump("handles"))
            count += handle["kind"].toString() == kind;
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return handlesOf("calls") == 1 && handlesOf("deviceinfo") == 1; }));
    device->enableNotifications(true, false, false);
    EXPECT_TRUE(waitUntil([&] { return handlesOf("calls") == 0 && handlesOf("deviceinfo") == 0; }));
    EXPECT_TRUE(waitUntil([&] { return !device->isBatteryInfoAvailable(); }));
    device->enableNotifications(true, true, true);
    EXPECT_TRUE(waitUntil([&] { return handlesOf("calls") == 1 && handlesOf("deviceinfo") == 1; }));
}

} // namespace

namespace {

TEST_F(PhoneThreads, ANewMessageIsAnnouncedWithItsIdAndListed)
{
    auto* thread = new MessagesThread(phone.serial(), true, false);
    QSignalSpy announced(thread, &MessagesThread::asyncOperationComplete);
    qsizetype listed = -1;
    QObject::connect(thread, &MessagesThread::messageUpdate, &management,
                     [&](QellMessageList* messages) {
                         listed = messages ? messages->size() : -1;
                         deleteMessageList(messages);
                     });
    thread->moveToThread(thread);
    thread->start();
    ASSERT_TRUE(waitUntil([&] { return listed == 0; }));

    phone.deliver("0015550100", "news");
    ASSERT_TRUE(waitUntil([&] { return listed == 1 && !announced.isEmpty(); }));
    EXPECT_EQ(announced.first().at(2).toInt(), 2);
    EXPECT_GT(announced.first().at(1).toUInt(), 0u);

    thread->setRunning(false);
    thread->stop();
    ASSERT_TRUE(thread->wait(10'000));
    delete thread;
}

} // namespace

namespace {

constexpr int kAnHourMs = 3'600'000;

/// A phone that no device management lists, so that no thread of the suite runs while the delays
/// change: the first session and the first reading are an hour away.
class UnlistedPhone : public test::PhoneFixture
{
protected:
    UnlistedPhone()
    {
        phoneDelays().firstSession = kAnHourMs;
        phoneDelays().firstMessageReading = kAnHourMs;
    }

    support::VirtualPhone phone;
};

/// A thread that is stopped while its first timer is still to come moves back to the GUI thread
/// without it, so that deleting it at once leaves nothing queued behind; a timer that moved along
/// would leave Qt's call that registers it again, whose list then leaked.
TEST_F(UnlistedPhone, AThreadStoppedBeforeItsFirstTimerCanBeDeletedAtOnce)
{
    auto* battery = new DIAPIThread(phone.serial(), nullptr);
    auto* messages = new MessagesThread(phone.serial(), true, false);
    for (QThread* thread : std::initializer_list<QThread*>{battery, messages}) {
        thread->moveToThread(thread);
        thread->start();
    }
    battery->stop();
    messages->stop();
    for (QThread* thread : std::initializer_list<QThread*>{battery, messages}) {
        EXPECT_TRUE(thread->wait(10'000));
        EXPECT_EQ(thread->thread(), QCoreApplication::instance()->thread());
        delete thread;
    }
}

} // namespace

namespace {

/// A phone that answers busy is tried again for as long as that lasts; one that refuses the
/// session for another reason is given up after three attempts, and its battery reads as unknown.
TEST_F(PhoneThreads, ABusyBatterySessionIsRetriedUntilItOpensAndARefusedOneIsGivenUp)
{
    struct Case
    {
        QStringList fault;
        bool opensOnceCleared;
    };
    const Case cases[] = {
        {{"busy"}, true},
        {{"call", "DIAPI_OpenHandle", "0x80100001"}, false},
    };
    // Three attempts end 10 + 2 * 50 ms after the start: a wait of this length sees them all.
    constexpr std::chrono::milliseconds kWellPastThreeAttempts(600);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.fault.join(' ').toStdString());
        phone.unplug();
        ASSERT_TRUE(waitUntil([&] { return !management.getDevice(phone.serial()); }));
        phone.fault(each.fault);
        phone.plug();
        ASSERT_TRUE(waitUntil([&] { return bool(management.getDevice(phone.serial())); }));
        const QPointer<QellDevice> plugged = management.getDevice(phone.serial());
        QSignalSpy battery(plugged.data(), &QellDevice::Sig_Battery);

        EXPECT_FALSE(
            waitUntil([&] { return plugged->isBatteryInfoAvailable(); }, kWellPastThreeAttempts));
        // Given up: the device is told that the battery is unknown and shows it full.
        EXPECT_EQ(battery.size(), each.opensOnceCleared ? 0 : 1);
        phone.fault({"clear"});
        EXPECT_EQ(
            waitUntil([&] { return plugged->isBatteryInfoAvailable(); }, kWellPastThreeAttempts),
            each.opensOnceCleared);
    }
}

} // namespace
