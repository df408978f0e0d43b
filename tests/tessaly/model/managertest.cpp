/*
 * Runs CMessageManager against a virtual phone: a test puts messages on the device, lets the
 * manager load them, and compares what it holds with what the phone itself lists or dumps. The
 * fixture owns the device, the contacts and the manager and connects them in the order that a load
 * needs. Loads go on beside the test, so results are awaited with waitUntil before they are
 * checked. Faults set on the device hold, slow down or refuse a call, which lets a test cancel,
 * unplug or refresh at a known point. Saves and deletions are checked on both sides, as the
 * manager's folder and the phone have to agree after a failure too.
 */
#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "gantry/mmscodec2.h"
#include "phone/contentconnection.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_other.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/phone/harvaneapinotifications.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using phone::ContentConnection;
using phone::Target;

// Belongs to a contact that seed(3) puts on the phone, so a message from this number gets a name;
// tests that need a stranger use other numbers.
constexpr char kContactNumber[] = "+15552000001";
constexpr std::uint32_t kDrafts = phone::kFolderDrafts;

// Equal sizes give equal bytes, so a picture read back from the phone can be compared with a fresh
// call.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill two calls could give different files.
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An outgoing message with neither sender nor type set. The caller keeps ownership when it passes
// get() to the manager.
std::unique_ptr<CMessageSMS> textMessage(const QString& to, const QString& text)
{
    auto sms = std::make_unique<CMessageSMS>();
    sms->AddRecipient(AMessage::ListTo, to);
    sms->SetText(text);
    return sms;
}

/// Two slides, a picture, and a calendar entry that no slide shows.
std::unique_ptr<CMessageMMS> multimediaMessage(int messageType, const QString& from)
{
    auto mms = std::make_unique<CMessageMMS>();
    mms->SetMessageType(messageType);
    mms->SetContentLoaded(true);
    mms->SetSubject(u"Φωτογραφίες"_qs);
    mms->SetSender(from);
    mms->AddRecipient(AMessage::ListTo, u"+3069000000"_qs);
    for (const QString& text : {u"Πρώτη"_qs, u"Second"_qs}) {
        auto* slide = new CMessageSlide;
        mms->InsertSlide(slide, -1);
        mms->SetSlideText(slide, text);
    }
    // The file is added to the message first, and then the slide gets a CAttachment that refers to
    // it. The calendar below is added as a file alone, which is why no slide shows it.
    auto* picture = new CAttachmentFile_Image;
    picture->SetFilePath(u"view.png"_qs);
    picture->SetMimeType(u"image/png"_qs);
    picture->SetData(pngOf(32, 24));
    mms->AddAttachmentFile(picture);
    mms->AddItemToSlide(mms->GetSlide(0), new CAttachment(picture));
    auto* calendar = new CAttachmentFile_Other;
    calendar->SetFilePath(u"meet.vcs"_qs);
    calendar->SetMimeType(u"text/x-vCalendar"_qs);
    calendar->SetData("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nEND:VCALENDAR\r\n");
    mms->AddAttachmentFile(calendar);
    // Comes last, when slides and attachments are in place, and before the message is encoded or
    // saved.
    mms->PrepareForSaving();
    return mms;
}

// Goes through a file to get the message's encoded bytes, which importData can then put on the
// phone.
QByteArray encoded(CMessageMMS& message)
{
    const QString path = support::scratchPath(u"out.mms"_qs);
    EXPECT_EQ(message.SaveToFile(path), 0);
    return support::readFile(path);
}

// Has tshark, a decoder independent of this program, describe the message as text. The bytes are
// wrapped as network traffic first, since tshark reads packets.
QString dissect(const QByteArray& message)
{
    // The content type makes tshark hand the body to its MMS decoder, and the length tells it
    // where the body ends.
    const QByteArray request =
        "POST / HTTP/1.1\r\nContent-Type: application/vnd.wap.mms-message\r\nContent-Length: "
        + QByteArray::number(message.size()) + "\r\n\r\n" + message;
    // The single offset 000000 makes text2pcap take all the bytes as one packet. Its option -T
    // adds a TCP header from port 40000 to port 80, which tshark reads as HTTP.
    const QString dump =
        support::writeFile(u"message.hex"_qs, "000000 " + request.toHex(' ') + '\n');
    EXPECT_EQ(support::run(u"text2pcap"_qs, {u"-T"_qs, u"40000,80"_qs, dump, dump + u".pcap"_qs})
                  .exitCode,
              0);
    return QString::fromUtf8(support::run(u"tshark"_qs, {u"-V"_qs, u"-O"_qs, u"mmse,wsp"_qs,
                                                         u"-r"_qs, dump + u".pcap"_qs})
                                 .output);
}

// Asks the phone's own store, not the manager, so it shows what was really written. Text and
// multimedia messages come together, told apart by their kind.
QList<QJsonObject> messagesIn(const support::VirtualPhone& device, std::uint32_t folderId)
{
    QList<QJsonObject> found;
    for (const auto& value : device.dump(u"messages"_qs)) {
        if (value.toObject()[u"folder"].toInteger() == folderId)
            found.append(value.toObject());
    }
    return found;
}

// The name has to match exactly, case included. Gives 0 when the phone has no such folder.
std::uint32_t folderIdNamed(const support::VirtualPhone& device, const QString& name)
{
    for (const auto& value : device.dump(u"folders"_qs)) {
        if (value.toObject()[u"name"].toString() == name)
            return std::uint32_t(value.toObject()[u"id"].toInteger());
    }
    return 0;
}

/// The text of each message box shown, which is accepted.
struct Boxes
{
    QStringList texts;
    QStringList titles;

    // Call it before the action that shows the boxes: a modal box holds up that action until its
    // handler accepts it. The handlers write through this object, so it has to live until they
    // have run.
    void expect(int count)
    {
        for (int index = 0; index < count; ++index) {
            support::whenModal<CCommonMessageBox>([this](CCommonMessageBox& box) {
                const auto* label = box.findChild<QLabel*>(u"textLabel"_qs);
                // A box without the label adds an empty text, so that texts and titles stay in
                // step and one index means the same box in both.
                texts.append(label ? label->text() : QString());
                titles.append(box.windowTitle());
                support::screenshot(box, u"message-box-%1"_qs.arg(texts.size()));
                box.accept();
            });
        }
    }
};

// gtest makes a new object for each test, so no test sees another's phone. Nothing is connected
// before open, which lets a test put its messages on the device first and find them in the first
// load.
class MessagePhone : public testing::Test
{
protected:
    /// `beforeLoad` sees the manager before it reads anything.
    void open(const std::function<void()>& beforeLoad = {})
    {
        // A failing ASSERT in this helper leaves the helper, not the test that called it.
        ASSERT_TRUE(phoneDevice.ReadDeviceInfo(device.serial()));
        contacts.SetPhoneImei(device.serial());
        manager = std::make_unique<CMessageManager>(&context, nullptr);
        if (beforeLoad)
            beforeLoad();
        // The phone and the contacts are in place before the manager is told that it is connected
        // and active, so that the load has both.
        manager->SetPhone(&phoneDevice);
        manager->SetContactManager(&contacts);
        manager->SetConnected(true);
        manager->SetActive(true);
        ASSERT_TRUE(loaded());
    }

    // Asks for both states and for IsLoading, since a read may still be at work beside a state
    // that says Loaded. Gives false when the wait runs out, so callers have to check it.
    bool loaded()
    {
        return support::waitUntil([&] {
            return manager->GetFolderLoadState() == CMessageManager::Loaded
                   && manager->GetMessageLoadState() == CMessageManager::Loaded
                   && !manager->IsLoading();
        });
    }

    // The wait relies on the load counting as under way when Refresh returns; otherwise the old
    // Loaded state would end it at once. Look up folders and messages again afterwards, as a
    // reload can replace them.
    void reload()
    {
        manager->Refresh();
        ASSERT_TRUE(loaded());
    }

    // Gives null as long as the manager has no folder with that id.
    CMessageFolder* folder(std::uint32_t id) const { return manager->FindFolderById(id); }

    // Writes to the phone over a connection of its own, past the manager, as another program
    // would. Tests call it before open, so that the first load finds the folder.
    void addUserFolder(const QString& name, const QString& text)
    {
        const auto connection = ContentConnection::open(device.serial(), Target::TextMessages);
        ASSERT_TRUE(connection);
        {
            // The folder is committed in an operation of its own, because its id can be looked up
            // on the phone only once it exists there.
            const auto operation = connection->begin();
            ASSERT_EQ(operation->createFolder(name), 0);
            ASSERT_EQ(operation->commit().firstFailure(), 0);
        }
        const auto operation = connection->begin();
        const auto sms = textMessage(u"+1555"_qs, text);
        phone::CA_DATA_MSG record;
        // The buffers stay in scope with the record until the commit is done.
        SmsRecordBuffers buffers;
        sms->GetCAStruct(&record, buffers);
        // The members not named are zero: a new message has no uid yet.
        const phone::CA_ITEM_ID id{.folderId = folderIdNamed(device, name)};
        ASSERT_EQ(operation->write(id, record), 0);
        ASSERT_EQ(operation->commit().firstFailure(), 0);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // manager goes before the contacts, the phone and the context whose addresses it was given,
    // and the device goes last.
    support::VirtualPhone device;
    CContext context;
    CPhoneDevice phoneDevice;
    CContactManager contacts;
    std::unique_ptr<CMessageManager> manager;
};

TEST_F(MessagePhone, LoadsFoldersInOrderAndFollowsTheirChanges)
{
    // Adds contacts and no messages: the three messages counted in the Inbox below are the two
    // delivered texts and the imported MMS.
    device.seed(3);
    device.deliver(QString::fromLatin1(kContactNumber), u"First"_qs);
    device.deliver(u"+15559999999"_qs, u"Second"_qs);
    const auto mms =
        multimediaMessage(gantry::kMessageTypeRetrieveConfirmation, u"+15552000002"_qs);
    device.importData(u"mms"_qs, encoded(*mms));
    addUserFolder(u"Work"_qs, u"Filed away"_qs);
    open();

    QStringList names;
    for (const CMessageFolder* each : manager->GetFolders())
        names.append(each->GetName());
    EXPECT_EQ(names,
              (QStringList{u"Inbox"_qs, u"Outbox"_qs, u"Sent"_qs, u"Archive"_qs, u"Drafts"_qs,
                           u"Templates"_qs, u"My Folders"_qs, u"Work"_qs, u"Add new folder"_qs}));
    // Index 6 is My Folders, the root above the user's own folders. The last entry is no folder of
    // the phone but the item for adding one, known by its own id.
    EXPECT_TRUE(manager->GetFolders().at(6)->IsProtected());
    EXPECT_EQ(manager->GetFolders().last()->GetId(), CMessageFolder::kAddNewFolderId);
    // The folder is called Work on the phone: the search ignores case.
    const CMessageFolder* work = manager->FindFolder(CMessageFolder::KindUser, u"work"_qs);
    ASSERT_TRUE(work);
    ASSERT_EQ(work->GetMessageCount(), 1);

    CMessageFolder* inbox = folder(phone::kFolderInbox);
    ASSERT_EQ(inbox->GetMessageCount(), 3);
    EXPECT_EQ(inbox->GetUnreadCount(), 3);
    // The senders are named from the contacts, which the manager reads once rather than asking
    // the phone for each sender: a contact from the read has its uid.
    ASSERT_TRUE(support::waitUntil([&] { return contacts.IsContactsLoaded(); }));
    const CContact* known = contacts.FindContact(QString::fromLatin1(kContactNumber));
    ASSERT_TRUE(known);
    EXPECT_FALSE(known->GetUid().isEmpty());
    QStringList senders;
    QList<const CContact*> linked;
    for (const AMessage* message : inbox->GetMessages()) {
        senders.append(message->GetSenderName());
        linked.append(message->GetSender().GetContact());
    }
    EXPECT_TRUE(senders.contains(known->GetName()));
    EXPECT_TRUE(linked.contains(known));
    EXPECT_TRUE(senders.contains(u"+15559999999"_qs));

    // Another process adds a message, and later the phone is unplugged and plugged in again.
    CHarvaneAPI_Notifications notifications;
    // The fixture does not connect notifications, so a test that wants the manager to hear of
    // single messages does it here. qOverload picks the form of the signal and slot that carries a
    // text message.
    QObject::connect(
        &notifications,
        qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(
            &CHarvaneAPI_Notifications::OnObjectAdded),
        manager.get(),
        qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(&CMessageManager::OnObjectAdded));
    // Counted on this thread, as the manager hears them, not on the phone's.
    int disconnects = 0;
    QObject::connect(&notifications, &CHarvaneAPI_Notifications::Disconnect, &notifications,
                     [&] { ++disconnects; });
    int refreshes = 0;
    QObject::connect(&notifications, &CHarvaneAPI_Notifications::RefreshAll, &notifications,
                     [&] { ++refreshes; });
    // Registered after the signals are connected, so that no notice can come before there is
    // someone to hear it.
    ASSERT_TRUE(
        notifications.Register(device.serial(), CHarvaneAPI_Notifications::kTextMessages, nullptr));
    device.deliver(u"+15559999998"_qs, u"Third"_qs);
    EXPECT_TRUE(support::waitUntil([&] { return inbox->GetMessageCount() == 4; }));
    // The notice names the new message, so that only it is read.
    EXPECT_EQ(refreshes, 0);

    device.unplug();
    EXPECT_TRUE(support::waitUntil([&] { return disconnects == 1; }));
    device.plug();
    // Registers again after the unplugging. The connections made above belong to the object and
    // stay, so the fourth message reaches the same manager and folder.
    ASSERT_TRUE(
        notifications.Register(device.serial(), CHarvaneAPI_Notifications::kTextMessages, nullptr));
    device.deliver(u"+15559999997"_qs, u"Fourth"_qs);
    EXPECT_TRUE(support::waitUntil([&] { return inbox->GetMessageCount() == 5; }));
}

// Keeps the folder's order, so comparing two such lists also compares the order and would show a
// message listed twice.
QList<QByteArray> uidsOf(const CMessageFolder& folder)
{
    QList<QByteArray> uids;
    for (const AMessage* message : folder.GetMessages())
        uids.append(message->GetUid());
    return uids;
}

/// The uids of a folder's text messages and then of its multimedia messages, as the phone lists
/// them.
QList<QByteArray> phoneUidsOf(const support::VirtualPhone& device, std::uint32_t folderId)
{
    QList<QByteArray> uids;
    // Texts first, then multimedia messages: the order in which the manager's folder is expected
    // to hold them.
    for (const Target target : {Target::TextMessages, Target::MultimediaMessages}) {
        const auto connection = ContentConnection::open(device.serial(), target);
        // A failed connection is turned into the same kind of result as a failed listing, so that
        // one check covers both. Its messages are then missing from the list, and the comparison
        // in the test shows it.
        const auto listed = connection ? connection->list(folderId) : connection.error();
        if (!listed)
            continue;
        // The length is passed because a uid is counted bytes, not a string that ends at a zero.
        for (const phone::CA_ITEM_ID& id : listed->ids())
            uids.append(QByteArray(reinterpret_cast<const char*>(id.uid), int(id.uidLength)));
    }
    return uids;
}

// The first read lists the newest messages of each folder; the full read beside it keeps those,
// puts the older ones before them, and leaves the folder as a read that empties it first would.
// The Inbox is large enough for the full read to read it in several chunks side by side.
TEST_F(MessagePhone, TheFirstLoadListsEachMessageOnce)
{
    constexpr int kMessages = 4'000;
    // The Inbox gets what is left after a third: 4,000 - 1,333 = 2,667 messages. The static_assert
    // keeps this above the length of the quick list, or the full read would have nothing to add.
    constexpr int kInbox = kMessages - kMessages / 3;
    static_assert(kInbox > int(phone::kQuickListLength));
    device.seed(5, kMessages);
    int cameToInbox = 0;
    int leftInbox = 0;
    int reordered = 0;
    const auto inInbox = [](const CMessageFolder* folder) {
        return folder->GetId() == phone::kFolderInbox;
    };
    // The counters are connected inside open, as the load is over when open returns.
    open([&] {
        CMessageManager* watched = manager.get();
        QObject::connect(watched, &CMessageManager::EndMessageInserting,
                         [&](CMessageFolder* to) { cameToInbox += inInbox(to); });
        QObject::connect(watched, &CMessageManager::BeginMessageRemoving,
                         [&](CMessageFolder* from, int) { leftInbox += inInbox(from); });
        QObject::connect(watched, &CMessageManager::BeginMessageReordering,
                         [&](CMessageFolder*) { ++reordered; });
    });

    const CMessageFolder* inbox = folder(phone::kFolderInbox);
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->GetMessageCount(), kInbox);
    // As many insertions as there are messages, and no removal: a message from the first read was
    // neither inserted again nor taken out and put back.
    EXPECT_EQ(cameToInbox, kInbox);
    EXPECT_EQ(leftInbox, 0);
    EXPECT_EQ(reordered, 0);

    const QList<QByteArray> uids = uidsOf(*inbox);
    EXPECT_EQ(uids, phoneUidsOf(device, phone::kFolderInbox));
    // This read starts from a filled folder rather than an empty one, and has to end with the same
    // messages in the same order.
    reload();
    EXPECT_EQ(uidsOf(*folder(phone::kFolderInbox)), uids);
}

// A phone unplugged while the full read reads its Inbox in chunks on several threads ends every
// reader; plugged in again, the Inbox is listed whole and in the phone's order.
TEST_F(MessagePhone, UnpluggingWhileAFolderIsReadInChunksEndsTheRead)
{
    constexpr int kMessages = 4'000;
    constexpr int kInbox = kMessages - kMessages / 3;
    device.seed(0, kMessages);
    // Counted before the manager connects, as the number to which the handles must return once the
    // readers have ended.
    const qsizetype handles = device.openHandleCount();
    // Slows the phone down, so that the read is still under way when the phone is unplugged.
    device.fault({u"slow"_qs, u"1"_qs});
    // Does the work of open by hand, because open would wait for the load to finish. The contacts
    // are not needed here.
    ASSERT_TRUE(phoneDevice.ReadDeviceInfo(device.serial()));
    manager = std::make_unique<CMessageManager>(&context, nullptr);
    manager->SetPhone(&phoneDevice);
    manager->SetConnected(true);
    manager->SetActive(true);
    // The first read lists the newest; more than that comes from the chunks of the full read.
    ASSERT_TRUE(support::waitUntil([&] {
        const CMessageFolder* inbox = folder(phone::kFolderInbox);
        return inbox && inbox->GetMessageCount() > int(phone::kQuickListLength);
    }));
    // Makes sure that the unplugging interrupts something; had the read ended already, the rest
    // would prove nothing.
    ASSERT_TRUE(manager->IsLoading());
    device.unplug();
    EXPECT_TRUE(support::waitUntil([&] { return !manager->IsLoading(); }));
    // Equal counts show that the readers have closed their connections, not just stopped handing
    // over messages.
    EXPECT_TRUE(support::waitUntil([&] { return device.openHandleCount() == handles; }));

    // The faults go before the phone comes back, so that the reload runs at full speed.
    device.clearFaults();
    device.plug();
    reload();
    EXPECT_EQ(folder(phone::kFolderInbox)->GetMessageCount(), kInbox);
    EXPECT_EQ(uidsOf(*folder(phone::kFolderInbox)), phoneUidsOf(device, phone::kFolderInbox));
}

// The times of a read are in the PC's zone of that read, also on the threads that read a large
// folder in chunks and live on between reads, and for a message that arrives in between.
TEST_F(MessagePhone, ShowsTheTimesOfTheZoneThatThePcHasWhenItReads)
{
    constexpr int kMessages = 2'500;
    constexpr int kTokyo = 9 * 3600;
    device.seed(0, kMessages);
    // Set before open, so that the first read already takes place in this zone.
    const support::PcZone helsinki("Europe/Helsinki");
    open();
    const auto offsetsIn = [](const CMessageFolder& folder) {
        QSet<int> offsets;
        for (const AMessage* message : folder.GetMessages())
            offsets.insert(message->GetDateReceived().offsetFromUtc());
        return offsets;
    };
    const CMessageFolder* inbox = folder(phone::kFolderInbox);
    ASSERT_GT(inbox->GetMessageCount(), 1'000);
    // toLocalTime gives the offset that Qt finds for the same moment, so summer and winter dates
    // are both checked without a table of changes.
    for (const AMessage* message : inbox->GetMessages())
        ASSERT_EQ(message->GetDateReceived().offsetFromUtc(),
                  message->GetDateReceived().toLocalTime().offsetFromUtc());
    // Helsinki is two or three hours ahead of UTC, so an offset of nine hours found later can come
    // only from a read made after the change.
    EXPECT_FALSE(offsetsIn(*inbox).contains(kTokyo));

    // Changes the zone while the manager and its threads live on. The messages already listed keep
    // their times until the reload.
    const support::PcZone tokyo("Asia/Tokyo");
    CHarvaneAPI_Notifications notifications;
    QObject::connect(
        &notifications,
        qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(
            &CHarvaneAPI_Notifications::OnObjectAdded),
        manager.get(),
        qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(&CMessageManager::OnObjectAdded));
    ASSERT_TRUE(
        notifications.Register(device.serial(), CHarvaneAPI_Notifications::kTextMessages, nullptr));
    const int listed = inbox->GetMessageCount();
    device.deliver(u"+15559999998"_qs, u"Arrived in Tokyo"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return inbox->GetMessageCount() == listed + 1; }));
    // Searches by the preview text, given as a projection. The check against end comes before the
    // iterator is used.
    const auto arrived =
        std::ranges::find(inbox->GetMessages(), u"Arrived in Tokyo"_qs, &AMessage::GetPreviewText);
    ASSERT_NE(arrived, inbox->GetMessages().end());
    EXPECT_EQ((*arrived)->GetDateReceived().offsetFromUtc(), kTokyo);

    reload();
    // A set with one element: each message now has Tokyo's offset, which is the same all year, and
    // none is left from the first read.
    EXPECT_EQ(offsetsIn(*folder(phone::kFolderInbox)), QSet<int>{kTokyo});
}

// The read that replaces a cancelled one is the load under way until it has ended, also once the
// cancelled one has handed over what it had: a refresh then replaces it in turn, rather than
// waiting behind it.
TEST_F(MessagePhone, ARefreshReplacesTheReadThatWaitsInPlaceOfACancelledOne)
{
    device.seed(0, 30);
    open();
    const int listed = folder(phone::kFolderInbox)->GetMessageCount();
    ASSERT_GT(listed, 0);
    // Taken while no read runs, so that a higher count later means that a new read has opened its
    // connection.
    const qsizetype handles = device.openHandleCount();

    // A read that the phone holds, and its replacement, which waits long before it reads.
    device.fault({u"hang"_qs, u"--function"_qs, u"CAGetFolderInfo"_qs});
    // The second argument is the wait in milliseconds before the read begins; 0 starts it without
    // delay.
    manager->RefreshFolders({phone::kFolderInbox}, 0);
    ASSERT_TRUE(support::waitUntil([&] { return device.openHandleCount() > handles; }));
    // Twice as long as a waitUntil is patient, so the replacement cannot begin to read during any
    // single wait below.
    constexpr std::uint32_t kLongWaitMs = 2 * std::chrono::milliseconds(support::kPatience).count();
    // Cancels the held read and takes its place, but does not read yet. Clearing the fault then
    // lets the held call return, so that the cancelled read can end.
    manager->RefreshFolders({kDrafts}, kLongWaitMs);
    device.clearFaults();
    // The cancelled read hands over what it had read of the Inbox: nothing.
    ASSERT_TRUE(
        support::waitUntil([&] { return folder(phone::kFolderInbox)->GetMessageCount() == 0; }));
    // The cancelled read has ended, but its replacement is still to come, so the state must not
    // say Loaded yet.
    EXPECT_EQ(manager->GetMessageLoadState(), CMessageManager::Loading);

    manager->RefreshFolders({phone::kFolderSent}, 0);
    // The replaced read alone would have waited longer than this wait allows, so success means
    // that the new one did not queue behind it.
    ASSERT_TRUE(loaded());
    // Neither of the two later requests names the Inbox. It is filled again because a read that
    // replaces another also takes over the folders still owed.
    EXPECT_EQ(folder(phone::kFolderInbox)->GetMessageCount(), listed);
}

// A cancel that comes while a message is being read drops that message: the cancelled read hands
// over only what it had read before, here nothing.
TEST_F(MessagePhone, ACancelWhileAMessageIsReadDropsThatMessage)
{
    device.seed(0, 30);
    open();
    const int listed = folder(phone::kFolderInbox)->GetMessageCount();
    ASSERT_GT(listed, 0);
    // Counts the open handles of the kind operation on the phone, which tell that a read has got
    // past listing and is at a message.
    const auto operationsOpen = [&] {
        return std::ranges::count(device.dump(u"handles"_qs), QJsonValue(u"operation"_qs),
                                  [](const QJsonValue& handle) { return handle[u"kind"_qs]; });
    };

    // The read of the Inbox's first message waits on the phone while its replacement is asked
    // for; the replacement waits long before it reads.
    device.fault({u"hang"_qs, u"--function"_qs, u"CAReadItem"_qs});
    manager->RefreshFolders({phone::kFolderInbox}, 0);
    // Without this wait the cancel could come before the read reaches a message, and a different
    // case would be tested.
    ASSERT_TRUE(support::waitUntil([&] { return operationsOpen() > 0; }));
    constexpr std::uint32_t kLongWaitMs = 2 * std::chrono::milliseconds(support::kPatience).count();
    manager->RefreshFolders({kDrafts}, kLongWaitMs);
    device.clearFaults();

    // The count falling below the old one shows that the cancelled read has handed over its
    // result.
    ASSERT_TRUE(support::waitUntil(
        [&] { return folder(phone::kFolderInbox)->GetMessageCount() < listed; }));
    // Expected to run out: for one second the Inbox has to stay empty. The replacement's long wait
    // keeps it from filling the folder in the meantime, so a message seen here would be the one
    // under way at the cancel.
    EXPECT_FALSE(
        support::waitUntil([&] { return folder(phone::kFolderInbox)->GetMessageCount() > 0; },
                           std::chrono::seconds(1)));
}

// A read cancelled while its folders are being listed ends with its listers: the read that
// replaces it lists each folder whole and once, and every connection and thread is gone again.
TEST_F(MessagePhone, ARefreshWhileTheFoldersAreListedListsEachWholeAndOnce)
{
    device.seed(0, 3'000);
    open();
    const QList<std::uint32_t> folderIds{phone::kFolderInbox, phone::kFolderSent, kDrafts};
    // Handles and threads are counted while the manager is idle, to be compared once the second
    // read is over.
    const qsizetype handles = device.openHandleCount();
    const qsizetype threads = support::ownThreadCount();

    // Holds the calls that list a folder, so that the refresh below meets the read while its
    // listers are at work.
    device.fault({u"hang"_qs, u"--function"_qs, u"CAGetIDList"_qs});
    manager->RefreshFolders(folderIds, 0);
    // The read's own connection and one of each of its two listers.
    ASSERT_TRUE(support::waitUntil([&] { return device.openHandleCount() >= handles + 3; }));
    // The same folders again, with no delay: the first read has to give way although nothing of it
    // has been handed over.
    manager->RefreshFolders(folderIds, 0);
    device.clearFaults();

    ASSERT_TRUE(loaded());
    for (const std::uint32_t id : folderIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(uidsOf(*folder(id)), phoneUidsOf(device, id));
    }
    EXPECT_TRUE(support::waitUntil([&] { return device.openHandleCount() == handles; }));
    // At most as many rather than equal, as an idle thread may also end in the meantime.
    EXPECT_TRUE(support::waitUntil([&] { return support::ownThreadCount() <= threads; }));
}

TEST_F(MessagePhone, RelinksTheMessageOfAnOpenViewerWhenTheContactsAreReadAgain)
{
    device.seed(3);
    device.deliver(QString::fromLatin1(kContactNumber), u"First"_qs);
    open();
    ASSERT_TRUE(support::waitUntil([&] { return contacts.IsContactsLoaded(); }));
    // Picks a message whose sender is linked to a contact, since one from a stranger would have no
    // link to renew.
    AMessage* shown = nullptr;
    for (AMessage* message : folder(phone::kFolderInbox)->GetMessages()) {
        if (message->GetSender().GetContact())
            shown = message;
    }
    ASSERT_TRUE(shown);
    const QString number = shown->GetSender().GetNumber();
    // As a viewer holds it: a reload puts it, not a copy, into the new inbox.
    shown->SetPinned(true);
    reload();
    // The pointer may still be used after the reload because the message was pinned; it now
    // belongs to the Inbox that the reload made.
    ASSERT_EQ(shown->parent(), folder(phone::kFolderInbox));
    EXPECT_EQ(folder(phone::kFolderInbox)->FindMessageByUid(shown->GetUid()), shown);

    // The editor reads the contacts again each time it opens.
    ASSERT_TRUE(contacts.Read(CContactManager::ReadEverythingInBackground));
    // Asked right after Read returns, without waiting: a viewer may draw the name while the
    // contacts are still being read.
    EXPECT_EQ(shown->GetSenderName(), contacts.FindContact(number)->GetName());
    ASSERT_TRUE(support::waitUntil([&] { return !contacts.IsReading(); }));
    // Compares the pointers, not the names: the message has to refer to the contact that the
    // manager holds now, not to one from the earlier read.
    EXPECT_EQ(shown->GetSender().GetContact(), contacts.FindContact(number));
}

TEST_F(MessagePhone, AnnouncesEachRelinkedMessageOnceWhenTheContactsAreReadAgain)
{
    device.seed(3);
    device.deliver(QString::fromLatin1(kContactNumber), u"First"_qs);
    device.deliver(u"+15559999999"_qs, u"From a stranger"_qs);
    open();
    ASSERT_TRUE(support::waitUntil([&] { return contacts.IsContactsLoaded(); }));
    // Counts per message, so that one announced twice shows up as well as one left out.
    QMap<AMessage*, int> announced;
    QObject::connect(manager.get(), &CMessageManager::MessageChanged,
                     [&](AMessage* message) { ++announced[message]; });
    // A dialog's copy, held by the manager, is watched through its own signal.
    CMessageSMS* draft = CMessageUtils::CreateNewSMS(manager.get());
    draft->AddRecipient(AMessage::ListTo, QString::fromLatin1(kContactNumber));
    // Adding the recipient links it at once. The signal is connected after that, so what is
    // counted is the relinking alone.
    ASSERT_NE(draft->GetRecipients(AMessage::ListTo).value(0).GetContact(), nullptr);
    int draftAnnounced = 0;
    QObject::connect(draft, &AMessage::Changed_Content, [&] { ++draftAnnounced; });

    ASSERT_TRUE(contacts.Read(CContactManager::ReadEverythingInBackground));
    ASSERT_TRUE(support::waitUntil([&] { return !contacts.IsReading(); }));
    // Lets signals that are still queued arrive before the counts are compared.
    support::processPendingEvents();
    EXPECT_EQ(draftAnnounced, 1);
    EXPECT_EQ(draft->GetRecipients(AMessage::ListTo).value(0).GetContact(),
              contacts.FindContact(QString::fromLatin1(kContactNumber)));
    // The draft lies in no folder, and so the manager does not announce it as one of its messages.
    EXPECT_FALSE(announced.contains(draft));
    int linked = 0;
    for (AMessage* message : folder(phone::kFolderInbox)->GetMessages()) {
        const CContact* contact = message->GetSender().GetContact();
        linked += contact ? 1 : 0;
        // For the stranger both sides are null, and no announcement is expected; a linked message
        // needs exactly one.
        EXPECT_EQ(contact, contacts.FindContact(message->GetSender().GetNumber()));
        EXPECT_EQ(announced.value(message), contact ? 1 : 0)
            << qPrintable(message->GetSenderName());
    }
    // Guards the loop above, which would also pass if no message were linked.
    EXPECT_GT(linked, 0);
}

TEST_F(MessagePhone, NamesTheSenderOnceAContactWithTheNumberIsAddedOnThePhone)
{
    device.seed(3);
    const QString number = u"+15557770001"_qs;
    device.deliver(number, u"Who is this?"_qs);
    open();
    ASSERT_TRUE(support::waitUntil([&] { return contacts.IsContactsLoaded(); }));
    // Only a start value: the loop finds the message by its number, and the check after it
    // confirms the match.
    AMessage* message = folder(phone::kFolderInbox)->GetMessages().value(0);
    for (AMessage* each : folder(phone::kFolderInbox)->GetMessages()) {
        if (each->GetSender().GetNumber() == number)
            message = each;
    }
    ASSERT_EQ(message->GetSender().GetNumber(), number);
    // As long as no contact has the number, the number itself stands as the name.
    ASSERT_EQ(message->GetSenderName(), number);
    int announced = 0;
    QObject::connect(manager.get(), &CMessageManager::MessageChanged,
                     [&](const AMessage* changed) { announced += changed == message ? 1 : 0; });

    // As the contacts view, or any other program, would add it.
    device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcombe;Zelda\r\n"
                                 "TEL;CELL:+15557770001\r\nEND:VCARD\r\n");
    // The test neither reads the contacts again nor registers for notices here, so the link has to
    // come from the program following the phone's change by itself.
    ASSERT_TRUE(support::waitUntil([&] { return message->GetSender().GetContact(); }));
    // A vCard gives the family name first, while the name shown has it last.
    EXPECT_EQ(message->GetSenderName(), u"Zelda Newcombe"_qs);
    EXPECT_GT(announced, 0);
}

// Follows two drafts through the whole way: saved by the manager, checked in the phone's store by
// tshark, the codec and Python, and then read back by a reload.
TEST_F(MessagePhone, SavesGreekTextAndSlidesAndReadsThemBack)
{
    open();
    const QString greek = u"Καλημέρα! Τα λέμε αύριο στις 9."_qs;
    const auto sms = textMessage(u"+306900000001"_qs, greek);
    const auto mms = multimediaMessage(CMessageMMS::kSendRequest, u"+306900000002"_qs);
    // A second save while one runs writes nothing, and says so.
    bool second = true;
    const auto other = textMessage(u"+1"_qs, u"Not now"_qs);
    // The timer fires in the event loop that runs while the first save shows its progress, so this
    // call meets a save under way. The flag starts as true, so the test also fails if the timer
    // never fires.
    QTimer::singleShot(0, [&] { second = manager->InsertMessage(other.get(), folder(kDrafts)); });
    support::whenModal<CCommonBusyProgressDialog>(
        [](CCommonBusyProgressDialog& busy) { support::screenshot(busy, u"saving"_qs); });
    ASSERT_TRUE(manager->InsertMessage(sms.get(), folder(kDrafts)));
    EXPECT_FALSE(second);
    ASSERT_TRUE(manager->InsertMessage(mms.get(), folder(kDrafts)));

    const QList<QJsonObject> stored = messagesIn(device, kDrafts);
    // Two and not three: the refused message was not written.
    ASSERT_EQ(stored.size(), 2);
    // The kind picks the message, so the test does not depend on the order of the phone's store.
    const QJsonObject& text =
        stored.at(0)[u"kind"].toString() == u"sms" ? stored.at(0) : stored.at(1);
    const QJsonObject& multimedia =
        stored.at(0)[u"kind"].toString() == u"mms" ? stored.at(0) : stored.at(1);
    EXPECT_EQ(text[u"text"].toString(), greek);
    // The GSM 7-bit alphabet has no small Greek letters, so this text has to be stored as Unicode
    // to survive.
    EXPECT_TRUE(text[u"unicode"].toBool());

    const QByteArray octets = QByteArray::fromBase64(multimedia[u"data"].toString().toLatin1());
    const QString dissected = dissect(octets);
    EXPECT_TRUE(dissected.contains(u"X-Mms-Message-Type: m-send-req"_qs)) << qPrintable(dissected);
    EXPECT_TRUE(dissected.contains(u"+306900000002"_qs));
    EXPECT_TRUE(dissected.contains(u"application/smil"_qs));
    // tshark writes Malformed where it cannot decode a packet to its end.
    EXPECT_FALSE(dissected.contains(u"Malformed"_qs));

    gantry::CMMSCodec2 codec;
    const QString path = support::writeFile(u"stored.mms"_qs, octets);
    ASSERT_EQ(codec.ParseMmsMessage(path.toStdU16String().c_str()), 0);
    int index = 0;
    // With the index at 0 this is the first part of the message, which is expected to be the
    // presentation.
    const gantry::CMultipartFile* presentation =
        codec.GetMultipartContainer()->GetNextMultipartFile(index);
    ASSERT_STREQ(gantry::MapTypeCodeToMimeString(presentation->GetFileType()), "application/smil");
    // Copied by its size, as the part's data is counted bytes.
    const QString smil = support::writeFile(
        u"pres.smil"_qs,
        QByteArray(reinterpret_cast<const char*>(presentation->GetReadOnlyFileData()),
                   presentation->GetDataSize()));
    const auto parsed = support::runPython(
        u"import sys, xml.dom.minidom as m\nd = m.parse(sys.argv[1])\n"
        "print(len(d.getElementsByTagName('par')), d.getElementsByTagName('img')[0].getAttribute('src'))\n"_qs,
        {smil});
    // One par element stands for each slide, which makes two, and the first img names the
    // picture's file. The calendar has no place in the slides.
    EXPECT_EQ(parsed.output.trimmed(), "2 view.png") << parsed.errors.constData();

    reload();
    const CMessageFolder* drafts = folder(kDrafts);
    ASSERT_EQ(drafts->GetMessageCount(), 2);
    for (AMessage* message : drafts->GetMessages()) {
        if (auto* readSms = qobject_cast<CMessageSMS*>(message)) {
            EXPECT_EQ(readSms->GetText(), greek);
            EXPECT_EQ(readSms->GetRecipients(AMessage::ListTo).first().GetNumber(),
                      u"+306900000001"_qs);
        } else {
            auto* readMms = qobject_cast<CMessageMMS*>(message);
            // The slides of a message read from the phone are there once its presentation has been
            // parsed, so this comes before the questions about them.
            ASSERT_TRUE(readMms && readMms->ParseSmil());
            EXPECT_EQ(readMms->GetSubject(), mms->GetSubject());
            ASSERT_EQ(readMms->GetSlideCount(), 2);
            EXPECT_EQ(readMms->GetSlide(0)->GetText(), u"Πρώτη"_qs);
            EXPECT_EQ(readMms->GetSlide(0)->GetImage()->GetData(), pngOf(32, 24));
            EXPECT_EQ(readMms->GetSender().GetNumber(), u"+306900000002"_qs);
            // The calendar is kept although no slide refers to it.
            EXPECT_EQ(readMms->GetAttachments(AAttachmentFile::KindOther).size(), 1);
        }
    }
}

// Goes through a folder's life, from its creation to a move into it, and then lets the phone
// refuse a copy. A move is a copy followed by a deletion, so the original may go only when the
// copy is stored.
TEST_F(MessagePhone, MovesIntoAUserFolderAndKeepsOriginalsWhenTheCopyFails)
{
    device.deliver(u"+15550001"_qs, u"Keep me"_qs);
    device.deliver(u"+15550002"_qs, u"Move me"_qs);
    device.importData(u"mms"_qs, encoded(*multimediaMessage(
                                     gantry::kMessageTypeRetrieveConfirmation, u"+15550003"_qs)));
    open();

    // The folder exists in the manager alone for now; the phone learns of it in CreatePhoneFolder,
    // after it has its final name.
    CMessageFolder* made = manager->CreateNewFolder();
    EXPECT_EQ(made->GetName(), u"New Folder"_qs);
    EXPECT_TRUE(made->IsNew());
    // A second folder made before the first is named gets a number, so that the two names differ.
    EXPECT_EQ(manager->CreateNewFolder()->GetName(), u"New Folder (1)"_qs);
    made->SetName(u"Trips"_qs);
    // Gives 0 for success, while RenamePhoneFolder below gives true.
    ASSERT_EQ(manager->CreatePhoneFolder(made), 0);
    ASSERT_TRUE(loaded());
    // Looked up again instead of using the pointer from before, since the new folder is followed
    // by a load.
    CMessageFolder* trips = manager->FindFolder(CMessageFolder::KindUser, u"Trips"_qs);
    ASSERT_TRUE(trips);
    trips->SetName(u"Travel"_qs);
    ASSERT_TRUE(manager->RenamePhoneFolder(trips));
    const std::uint32_t travelId = folderIdNamed(device, u"Travel"_qs);
    // Renaming changes the name on the phone and keeps the id.
    ASSERT_EQ(travelId, trips->GetId());

    CMessageFolder* inbox = folder(phone::kFolderInbox);
    QList<AMessage*> selection;
    // Selects all but one message, a text and an MMS, so the move has to handle both kinds in one
    // go.
    for (AMessage* message : inbox->GetMessages()) {
        if (message->GetPreviewText() != u"Keep me"_qs)
            selection.append(message);
    }
    ASSERT_EQ(selection.size(), 2);
    inbox->RequestMove(selection, trips);
    EXPECT_EQ(inbox->GetMessageCount(), 1);
    const QList<QJsonObject> moved = messagesIn(device, travelId);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(messagesIn(device, phone::kFolderInbox).size(), 1);
    for (const QJsonObject& message : moved) {
        if (message[u"kind"].toString() != u"mms")
            continue;
        CMessageMMS copy;
        // Decodes the copy from the phone's bytes, to show that the sender and the attachment
        // without a slide came along.
        ASSERT_TRUE(copy.Decode(QByteArray::fromBase64(message[u"data"].toString().toLatin1())));
        EXPECT_EQ(copy.GetSender().GetNumber(), u"+15550003"_qs);
        ASSERT_EQ(copy.GetAttachments(AAttachmentFile::KindOther).size(), 1);
        EXPECT_EQ(copy.GetAttachments(AAttachmentFile::KindOther).first()->GetMimeType(),
                  u"text/x-vCalendar"_qs);
    }

    // The phone refuses the copy: the original stays, on the phone and in the folder.
    device.failItem(phone::ESARV_MEMORY_FULL, 1);
    Boxes boxes;
    boxes.expect(1);
    // The list now holds the one message left, and the fault hits that single copy.
    inbox->RequestMove(inbox->GetMessages(), trips);
    EXPECT_EQ(boxes.texts, QStringList{u"Failed to save the message to the phone."_qs});
    EXPECT_EQ(inbox->GetMessageCount(), 1);
    EXPECT_EQ(messagesIn(device, phone::kFolderInbox).size(), 1);

    reload();
    CMessageFolder* travel = manager->FindFolderById(travelId);
    ASSERT_TRUE(travel);
    // A list of its own, because DeleteMessages changes the list it is given.
    QList<AMessage*> all = travel->GetMessages();
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(manager->DeleteMessages(travel, all));
    EXPECT_EQ(travel->GetMessageCount(), 0);
    EXPECT_TRUE(messagesIn(device, travelId).isEmpty());
}

// Follows the fallback step by step: Drafts if there is such a folder, else the Archive, and 0
// when neither is left.
TEST_F(MessagePhone, KeepsDraftsInTheArchiveOfAPhoneWithoutDrafts)
{
    // The virtual phone always lists both folders, so the manager is made to forget them; the
    // answer is read before the folders are listed again.
    open();
    EXPECT_EQ(manager->GetDraftFolderId(), phone::kFolderDrafts);
    manager->RemoveFolder(folder(phone::kFolderDrafts));
    EXPECT_EQ(manager->GetDraftFolderId(), phone::kFolderArchive);
    manager->RemoveFolder(folder(phone::kFolderArchive));
    EXPECT_EQ(manager->GetDraftFolderId(), 0u);
}

TEST_F(MessagePhone, KeepsMessagesWhoseDeletionIsNotCommitted)
{
    device.deliver(u"+15550001"_qs, u"One"_qs);
    device.deliver(u"+15550002"_qs, u"Two"_qs);
    open();
    CMessageFolder* inbox = folder(phone::kFolderInbox);
    // The deletions themselves go through and the commit fails, once. Until the commit nothing is
    // gone from the phone, so the folder must not drop its messages either.
    device.failCall(u"CACommitOperations"_qs, phone::ESARV_CONNECTION_LOST, 1);
    QList<AMessage*> both = inbox->GetMessages();
    EXPECT_FALSE(manager->DeleteMessages(inbox, both));
    EXPECT_EQ(inbox->GetMessageCount(), 2);
    EXPECT_EQ(messagesIn(device, phone::kFolderInbox).size(), 2);
}

TEST_F(MessagePhone, DeletingASelectionAnnouncesEachRowAndKeepsTheOrderOfTheRest)
{
    for (int index = 0; index < 5; ++index)
        device.deliver(u"+1555000%1"_qs.arg(index), u"Message %1"_qs.arg(index));
    open();
    CMessageFolder* inbox = folder(phone::kFolderInbox);
    ASSERT_EQ(inbox->GetMessageCount(), 5);
    QList<QByteArray> uids;
    for (const AMessage* message : inbox->GetMessages())
        uids.append(message->GetUid());

    // Each announced row is still the folder's as it stands, and gone right after.
    QList<int> rows;
    int countAtBegin = -1;
    QObject::connect(inbox, &CMessageFolder::BeginMessageRemoving, [&](CMessageFolder*, int row) {
        // The row is noted together with the count at that time, so that the matching end signal
        // can check that exactly one message has gone.
        rows.append(row);
        countAtBegin = inbox->GetMessageCount();
    });
    QObject::connect(inbox, &CMessageFolder::EndMessageRemoving, [&](CMessageFolder*) {
        EXPECT_EQ(inbox->GetMessageCount(), countAtBegin - 1);
    });

    // Handed over in the other order, as a list sorted the other way does.
    QList<AMessage*> selection{inbox->GetMessage(3), inbox->GetMessage(1)};
    EXPECT_TRUE(manager->DeleteMessages(inbox, selection));

    // The messages were at rows 1 and 3. Once row 1 is gone, the one from row 3 has moved up to 2,
    // and that is the row announced.
    EXPECT_EQ(rows, (QList<int>{1, 2}));
    QList<QByteArray> left;
    for (const AMessage* message : inbox->GetMessages())
        left.append(message->GetUid());
    EXPECT_EQ(left, (QList<QByteArray>{uids.at(0), uids.at(2), uids.at(4)}));
    // Deleted messages are set to null in the caller's list, so that it keeps no pointer to them.
    EXPECT_EQ(selection, (QList<AMessage*>{nullptr, nullptr}));
    EXPECT_EQ(messagesIn(device, phone::kFolderInbox).size(), 3);
}

TEST_F(MessagePhone, CountsTheMessagesOfAnImportThatTheyPhoneDidNotTake)
{
    open();
    // Owns the ten messages, while the batch only lists them; it has to live until the import is
    // over.
    std::vector<std::unique_ptr<CMessageSMS>> owned;
    QList<AMessage*> batch;
    for (int index = 0; index < 10; ++index) {
        owned.push_back(textMessage(u"+1555%1"_qs.arg(index), u"Imported %1"_qs.arg(index)));
        batch.append(owned.back().get());
    }
    device.failItem(phone::ESARV_MEMORY_FULL, 3);
    // In this mode the boxes carry the title of the import, and a second box tells how many
    // messages were taken.
    manager->SetImportMode(true);
    Boxes boxes;
    boxes.expect(2);
    EXPECT_FALSE(manager->InsertMessage(batch, folder(kDrafts)));
    // Asks the phone how many it took rather than assuming a number. If it took seven, the manager
    // has to report 10 - 7 = 3 failures.
    const int taken = int(messagesIn(device, kDrafts).size());
    EXPECT_EQ(manager->GetLastSaveFailures(), 10 - taken);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.titles, QStringList(2, u"Kavrel Palisade - Import Messages"_qs));
    // The sentence with the count is checked only when the phone took at least one message.
    if (taken > 0) {
        EXPECT_EQ(boxes.texts.at(1), u"%1 messages imported."_qs.arg(taken));
    }
}

// Breaks off three things in turn: a load by unplugging, a load by destroying the manager, and a
// save by unplugging.
TEST_F(MessagePhone, UnpluggingDuringALoadOrASaveEndsThem)
{
    device.seed(0, 200);
    device.fault({u"slow"_qs, u"20"_qs});
    // Starts the manager without open, which would wait for the load that is to be interrupted.
    ASSERT_TRUE(phoneDevice.ReadDeviceInfo(device.serial()));
    manager = std::make_unique<CMessageManager>(&context, nullptr);
    manager->SetPhone(&phoneDevice);
    manager->SetConnected(true);
    manager->SetActive(true);
    ASSERT_TRUE(support::waitUntil(
        [&] { return manager->GetMessageLoadState() == CMessageManager::Loading; }));
    device.unplug();
    EXPECT_TRUE(support::waitUntil([&] { return !manager->IsLoading(); }));

    // Closing while a load runs cancels it; what it read is not kept.
    device.plug();
    manager->Refresh();
    ASSERT_TRUE(support::waitUntil(
        [&] { return manager->GetMessageLoadState() == CMessageManager::Loading; }));
    QElapsedTimer closing;
    closing.start();
    // Destroys the manager while its read is running. It must neither crash nor take long to come
    // back, so the time is measured.
    manager.reset();
    EXPECT_LT(closing.elapsed(), 5000);

    // A new manager on the same phone loads everything, which shows that the cancelled read left
    // nothing behind that stands in the way.
    manager = std::make_unique<CMessageManager>(&context, nullptr);
    manager->SetPhone(&phoneDevice);
    manager->SetConnected(true);
    manager->SetActive(true);
    ASSERT_TRUE(loaded());
    const auto sms = textMessage(u"+1"_qs, u"Lost in transit"_qs);
    // The write waits until the phone goes, which it does while the save shows its progress.
    device.fault({u"hang"_qs, u"--function"_qs, u"CAWriteItem"_qs});
    // The progress dialog is shown while the save runs, so unplugging from its handler hits the
    // save in the middle.
    support::whenModal<CCommonBusyProgressDialog>(
        [&](CCommonBusyProgressDialog&) { device.unplug(); });
    Boxes boxes;
    boxes.expect(1);
    EXPECT_FALSE(manager->InsertMessage(sms.get(), folder(kDrafts)));
    EXPECT_EQ(boxes.texts.size(), 1);
    // Ends the manager while the phone is still unplugged, so that its closing after a lost
    // connection is covered too.
    manager.reset();
}

} // namespace

namespace {

TEST(PhoneDevice, TellsWhatEachModelCanDo)
{
    // The answers expected for a model: basic for HasGeneralInfoType, canSave for CanSaveMessages
    // and mms for IsMMSSupported.
    struct Case
    {
        const char16_t* model;
        bool basic;
        bool canSave;
        bool mms;
    };
    // The rows differ in such a way that no answer follows from another: KV-10 is basic and lacks
    // MMS while KV-40 is basic and has it, and TK-83 has MMS but cannot save.
    for (const Case& each :
         {Case{u"KV-500", false, true, true}, Case{u"KV-40", true, true, true},
          Case{u"KV-10", true, true, false}, Case{u"TK-83", false, false, true}}) {
        SCOPED_TRACE(QString::fromUtf16(each.model).toStdString());
        const support::VirtualPhone device({u"--model"_qs, QString::fromUtf16(each.model)});
        CPhoneDevice phone;
        ASSERT_TRUE(phone.ReadDeviceInfo(device.serial()));
        EXPECT_EQ(phone.GetModel(), QString::fromUtf16(each.model));
        EXPECT_EQ(phone.HasGeneralInfoType(), each.basic);
        EXPECT_EQ(phone.CanSaveMessages(), each.canSave);
        EXPECT_EQ(CUtils::IsMMSSupported(device.serial()), each.mms);
        EXPECT_TRUE(CUtils::IsMessagingSupported(device.serial()));
    }
    // A blank serial counts as no phone and is refused, whereas a serial that no device here has
    // is still taken to support MMS.
    EXPECT_FALSE(CUtils::IsMessagingSupported(u"  "_qs));
    EXPECT_TRUE(CUtils::IsMMSSupported(u"000000000000000"_qs));
}

TEST_F(MessagePhone, MarksAMessageReadOnThePhoneAndKeepsItsSenderNamed)
{
    device.seed(3);
    device.deliver(QString::fromLatin1(kContactNumber), u"Unread"_qs);
    open();
    ASSERT_TRUE(support::waitUntil([&] { return contacts.IsContactsLoaded(); }));
    AMessage* message = folder(phone::kFolderInbox)->GetMessage(0);
    ASSERT_TRUE(message && message->IsUnread());
    const CContact* sender = contacts.FindContact(QString::fromLatin1(kContactNumber));
    ASSERT_TRUE(sender);
    // The link is checked before the change, so that the same check at the end shows that it was
    // kept.
    ASSERT_EQ(message->GetSender().GetContact(), sender);

    CHarvaneAPI_Notifications notifications;
    // This time the signal for changed messages is connected; without it the manager would go on
    // showing the message as unread.
    QObject::connect(
        &notifications,
        qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(
            &CHarvaneAPI_Notifications::OnObjectUpdated),
        manager.get(),
        qOverload<phone::CA_ITEM_ID*, phone::CA_DATA_MSG*>(&CMessageManager::OnObjectUpdated));
    ASSERT_TRUE(
        notifications.Register(device.serial(), CHarvaneAPI_Notifications::kTextMessages, nullptr));
    auto* id = new phone::CA_ITEM_ID;
    message->GetItemId(id);
    notifications.SetSMSToRead(id);
    // Asked directly after the call, and from the phone's own store: the status has been written
    // there by the time SetSMSToRead returns.
    EXPECT_EQ(messagesIn(device, phone::kFolderInbox).first()[u"status"].toInt(),
              int(phone::kMessageRead));

    // The phone announces the change, and the message is read from it again.
    ASSERT_TRUE(support::waitUntil([&] { return !message->IsUnread(); }));
    // The update replaces the message's data with the phone's, which knows nothing of contacts, so
    // the link has to be made again.
    EXPECT_EQ(message->GetSender().GetContact(), sender);
    EXPECT_EQ(message->GetSenderName(), sender->GetName());
}

} // namespace

namespace {

TEST(BasicPhone, HasAUserRootEvenWhenItListsNone)
{
    const support::VirtualPhone device({u"--model"_qs, u"KV-40"_qs});
    // The phone stops listing folders, and yet SupportsUserFolders is expected to be true further
    // down.
    device.set({u"feature"_qs, u"folders"_qs, u"off"_qs});
    CContext context;
    CPhoneDevice phone;
    ASSERT_TRUE(phone.ReadDeviceInfo(device.serial()));
    // Declared after the context and the phone that it points to, and so destroyed before them.
    CMessageManager manager(&context, nullptr);
    manager.SetPhone(&phone);
    manager.SetConnected(true);
    manager.SetActive(true);
    ASSERT_TRUE(support::waitUntil([&] {
        return manager.GetMessageLoadState() == CMessageManager::Loaded && !manager.IsLoading();
    }));
    EXPECT_TRUE(phone.SupportsUserFolders());
    CMessageFolder* inbox = manager.FindFolderById(phone::kFolderInbox);
    ASSERT_TRUE(inbox);
    // A user folder made now goes below a root that the manager adds, which takes no messages.
    CMessageFolder* made = manager.CreateNewFolder();
    // Searched for after CreateNewFolder, as that call is what adds the root when it is missing.
    const CMessageFolder* root = manager.FindFolderById(phone::kFolderUserRoot);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->CanReceiveMessages());
    EXPECT_TRUE(root->IsProtected());
    // The new folder comes directly after its root. The const_cast is there because IndexOfFolder
    // takes a pointer to a folder that is not const.
    EXPECT_EQ(manager.IndexOfFolder(made),
              manager.IndexOfFolder(const_cast<CMessageFolder*>(root)) + 1);
    // The item for adding a folder stays last, also after a root and a folder have been put in.
    EXPECT_TRUE(manager.GetFolders().last()->IsAddNewFolderItem());
}

} // namespace
