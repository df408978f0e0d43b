#include "itemsupport.h"
#include "phone/api/calls.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QJsonObject>

#include <mutex>

using namespace itemtests;

namespace {

class Listener : public ICANotify
{
public:
    Code OnCANotify(std::uint32_t reason, std::uint32_t, const CA_ITEM_ID* item) override
    {
        const std::lock_guard lock(m_mutex);
        m_heard.append(!item ? QString::number(reason)
                             : u"%1 in %2%3"_qs.arg(reason)
                                   .arg(item->folderId)
                                   .arg(item->uid ? "" : " unnamed"));
        return SARV_OK;
    }

    /// The next `count` notices.
    std::string hear(int count)
    {
        EXPECT_TRUE(support::waitUntil([&] {
            const std::lock_guard lock(m_mutex);
            return m_heard.size() >= count;
        }));
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_heard, {}).join(u", ").toStdString();
    }

private:
    std::mutex m_mutex;
    QStringList m_heard;
};

struct Progress : ICAOperationNotify
{
    Code OnCAOperationNotify(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t percent,
                             std::uint32_t) override
    {
        percents.push_back(percent);
        return percent == cancelAt;
    }

    std::uint32_t cancelAt = 101;
    std::vector<std::uint32_t> percents;
};

class ContentAccess : public testing::Test
{
protected:
    ContentConnection open(Target target)
    {
        return ContentConnection::open(device.serial(), target).value();
    }

    template<typename Record>
    static CommitResult save(const ContentConnection& connection, const Content& content,
                             const CA_ITEM_ID& id = {}, int copies = 1)
    {
        const ContentOperation operation = connection.begin().value();
        for (int copy = 0; copy < copies; ++copy)
            EXPECT_EQ(operation.write(id, RecordOf<Record>(content).get()), SARV_OK);
        return operation.commit();
    }

    static Contact person(const QString& name, const QString& number = "1")
    {
        Contact contact;
        contact.add(field::kLastName, name);
        contact.add(field::kGeneralMobile, number);
        return contact;
    }

    support::VirtualPhone device;
};

TEST_F(ContentAccess, KeepsAContactWholeAndReplacesItByUid)
{
    const ContentConnection contacts = open(Target::Contacts);
    const QByteArray uid = save<CA_DATA_CONTACT>(contacts, contactWithEverything()).items.at(0).uid;
    ASSERT_GE(uid.size(), 16);

    const ContentOperation operation = contacts.begin().value();
    const CA_ITEM_ID id = itemId(uid, 77);
    EXPECT_EQ(sorted(copyOf<Contact>(Kind::Contact, *operation.read<CA_DATA_CONTACT>(id).value())),
              contactWithEverything());
    const auto card = operation.read<VersitRecord>(id).value();
    EXPECT_TRUE(fromBytes(card->data, card->dataLength).startsWith("BEGIN:VCARD"));

    EXPECT_EQ(save<CA_DATA_CONTACT>(contacts, person("Lee"), id).items.at(0).uid, uid);
    EXPECT_EQ(device.dump("contacts").size(), 1);
    EXPECT_EQ(device.dump("contacts").at(0)[u"name"], "Lee");
    EXPECT_EQ(operation.read<CA_DATA_CONTACT>(itemId("unknown")).error(), ESARV_ITEM_NOT_FOUND);
    EXPECT_EQ(save<CA_DATA_CONTACT>(contacts, person("X"), itemId("unknown")).firstFailure(),
              ESARV_ITEM_NOT_FOUND);
}

TEST_F(ContentAccess, AReadSeesWhatAnotherConnectionWroteAtLatestOnceItsOperationEnds)
{
    const ContentConnection reader = open(Target::Contacts);
    const ContentConnection writer = open(Target::Contacts);
    const QByteArray uid = save<CA_DATA_CONTACT>(writer, person("Lee")).items.at(0).uid;
    const CA_ITEM_ID id = itemId(uid);
    const auto reads = [&](const ContentOperation& operation, const char* name) {
        const auto record = operation.read<CA_DATA_CONTACT>(id);
        return record && sorted(copyOf<Contact>(Kind::Contact, **record)) == sorted(person(name));
    };

    {
        const ContentOperation operation = reader.begin().value();
        ASSERT_TRUE(reads(operation, "Lee"));
        ASSERT_EQ(save<CA_DATA_CONTACT>(writer, person("Kim"), id).firstFailure(), SARV_OK);
        // Reads that follow one another may share a moment's view of the phone.
        EXPECT_TRUE(support::waitUntil([&] { return reads(operation, "Kim"); }));
        ASSERT_EQ(save<CA_DATA_CONTACT>(writer, person("Ray"), id).firstFailure(), SARV_OK);
    }
    EXPECT_TRUE(reads(reader.begin().value(), "Ray"));

    // A read is followed by a write of its own connection.
    const ContentOperation operation = reader.begin().value();
    ASSERT_TRUE(reads(operation, "Ray"));
    EXPECT_EQ(save<CA_DATA_CONTACT>(reader, person("Ann"), id).firstFailure(), SARV_OK);
    EXPECT_TRUE(reads(operation, "Ann"));
}

TEST_F(ContentAccess, ADeletedContactLeavesItsGroups)
{
    const ContentConnection contacts = open(Target::Contacts);
    const auto saved = save<CA_DATA_CONTACT>(contacts, person("Lee"), {}, 2).items;
    const Group group{"Friends", {{saved[1].uid, {}}, {}, {saved[0].uid, {}}}};
    ASSERT_EQ(save<CA_DATA_CONTACT_GROUP>(open(Target::Groups), group).firstFailure(), SARV_OK);
    EXPECT_EQ(device.dump("groups").at(0)[u"members"],
              QJsonArray({QString(saved[1].uid), QString(saved[0].uid)}));

    const ContentOperation operation = contacts.begin().value();
    operation.remove(itemId(saved[1].uid));
    EXPECT_EQ(operation.commit().items.at(0).uid, saved[1].uid);
    EXPECT_EQ(device.dump("groups").at(0)[u"members"], QJsonArray{QString(saved[0].uid)});
}

TEST_F(ContentAccess, FindsContacts)
{
    const ContentConnection contacts = open(Target::Contacts);
    save<CA_DATA_CONTACT>(contacts, person("van Berg", "+1 555-0101"));
    save<CA_DATA_CONTACT>(contacts, person("Bergström", "+15550102"));

    const struct
    {
        std::uint32_t category, subType, options;
        QString text, hits;
    } cases[] = {
        {kCategoryPersonal, field::kName, kSearchPattern, "BERG%", "Bergström"},
        {kCategoryPersonal, field::kLastName, kSearchPattern, "% berg%", "van Berg"},
        {kCategoryPersonal, field::kFirstName, kSearchPattern, "%", ""},
        {kCategoryNumber, field::kAny, kSearchPattern, "+1555", "van Berg|Bergström"},
        {kCategoryNumber, field::kAny, kSearchPattern, "%0102", "Bergström"},
        {kCategoryNumber, field::kAny, kSearchPattern, "0555 0101", "van Berg"},
        {kCategoryNumber, field::kAny, kSearchPattern, "+25550101", ""},
        {kCategoryNumber, field::kAny, kSearchPattern, "550101", ""},
        {kCategoryNumber, field::kAny, kSearchExact, "05550101", ""},
        {kCategoryNumber, field::kAny, kSearchExact, "+1555", ""},
        {kCategoryNumber, field::kAny, kSearchExact, "+15550101", "van Berg"},
    };
    for (const auto& test : cases) {
        const RecordOf<CA_DATA_CONTACT> filter(Contact{{{test.category, test.subType, test.text}}});
        QStringList hits;
        contacts.findContacts(filter, test.options, [&](const CA_DATA_CONTACT& hit) {
            hits.append(copyOf<Contact>(Kind::Contact, hit).displayName());
            return true;
        });
        EXPECT_EQ(hits.join(u'|'), test.hits) << test.text.toStdString();
    }
}

TEST_F(ContentAccess, CalendarEntriesGetANumberAndBothFormsOfTheirRule)
{
    const ContentConnection calendar = open(Target::Calendar);
    EXPECT_TRUE(calendar.capability()->contains(u"<max_length>"));
    const CA_RECURRENCE_RECORD rule{.type = kRepeatYearly, .interval = 1};
    CalendarEntry entry{.type = kEntryBirthday,
                        .start = at(2026, 5, 1),
                        .recurrenceWord = rule.toWord(),
                        .exceptions = {at(2027, 5, 1)}};
    entry.add(field::kDescription, 1984u);
    const std::uint32_t number = save<CA_CALENDAR_ENTRY>(calendar, entry).items.at(0).temporaryId;
    EXPECT_NE(number, 0u);

    entry.recurrence = rule;
    std::vector<CalendarEntry> read;
    calendar.readAll<CA_CALENDAR_ENTRY>([&](const auto& item) {
        EXPECT_EQ(item.id.temporaryId, number);
        read.push_back(copyOf<CalendarEntry>(Kind::CalendarEntry, item.record));
    });
    EXPECT_EQ(read, std::vector{entry});
}

TEST_F(ContentAccess, AMessageArrivesIsReadAndIsAnswered)
{
    Listener listener;
    const ContentConnection messages = open(Target::TextMessages);
    const Registration registration = messages.listen(&listener).value();
    device.deliver("+1555", "Hej då");
    // Once, naming the message, so that the listener can read just that one.
    EXPECT_EQ(listener.hear(1), "2 in 1");

    const IdList inbox = messages.list(kFolderInbox).value();
    ASSERT_EQ(inbox.ids().size(), 1u);
    EXPECT_EQ(inbox.ids()[0].status, kMessageUnread);
    EXPECT_TRUE(open(Target::MultimediaMessages).list(kFolderInbox)->ids().empty());

    const ContentOperation operation = messages.begin().value();
    EXPECT_EQ(copyOf<Message>(Kind::TextMessage,
                              *operation.read<CA_DATA_MSG>(inbox.ids()[0], kReadMarkRead).value())
                  .text(),
              u"Hej då"_qs);
    EXPECT_EQ(device.dump("messages").at(0)[u"status"], int(kMessageUnread));
    EXPECT_EQ(operation.commit().firstFailure(), SARV_OK);
    EXPECT_EQ(listener.hear(1), "4 in 1");
    EXPECT_EQ(device.dump("messages").at(0)[u"status"], int(kMessageRead));

    Message answer = Message::fromText("Bye", kMessageOutgoing, kMessageSending);
    answer.addresses = {{"+1555"}};
    save<CA_DATA_MSG>(messages, answer, {.folderId = kFolderOutbox});
    EXPECT_EQ(listener.hear(3), "2 in 2, 3 in 2, 2 in 3");

    device.unplug();
    EXPECT_EQ(listener.hear(1), "7");
    EXPECT_EQ(messages.list(kFolderSent).error(), ESARV_CONNECTION_LOST);
}

TEST_F(ContentAccess, ABasicPhoneLacksSomeContent)
{
    const support::VirtualPhone basic({"--model", "KV-10"});
    EXPECT_EQ(ContentConnection::open(basic.serial(), Target::Groups).error(),
              ESARV_NOT_SUPPORTED_DEVICE);
    EXPECT_TRUE(ContentConnection::open(basic.serial(), Target::Contacts)
                    ->capability()
                    ->contains(u"write_support>false<"));

    Listener listener;
    const ContentConnection messages =
        ContentConnection::open(basic.serial(), Target::TextMessages).value();
    const Registration registration = messages.listen(&listener).value();
    basic.deliver("1", "Hi");
    EXPECT_EQ(listener.hear(1), "2 in 1");
    EXPECT_EQ(messages.begin()->createFolder("Mine"), ESARV_NOT_SUPPORTED_DEVICE);
}

TEST_F(ContentAccess, UserFoldersHoldBothKindsOfMessage)
{
    const ContentConnection messages = open(Target::TextMessages);
    const ContentOperation operation = messages.begin().value();
    operation.createFolder("Trips");
    operation.createFolder("TRIPS");
    const auto made = operation.commit().items;
    EXPECT_EQ(made.at(1).status, ESARV_FOLDER_ALREADY_EXIST);
    const std::uint32_t id = made.at(0).folderId;
    operation.renameFolder(id, "Travel");
    operation.commit();
    EXPECT_EQ(messages.rootFolder()->subFolders.back().subFolders.at(0).name, "Travel");

    const QByteArray octets("\x8C\0\xFF", 3);
    save<CA_MMS_DATA>(open(Target::MultimediaMessages), Message::fromMultimedia(octets, 0, 0),
                      {.folderId = id});
    EXPECT_EQ(device.dump("messages").at(0)[u"data"], QString(octets.toBase64()));

    operation.removeFolder(kFolderInbox);
    operation.removeFolder(id);
    EXPECT_EQ(operation.commit().firstFailure(), ESARV_FOLDER_NO_PERMISSION);
    EXPECT_TRUE(device.dump("messages").isEmpty());
    EXPECT_FALSE(messages.list(id));
}

TEST_F(ContentAccess, ACommitReportsEachRefusal)
{
    const ContentConnection contacts = open(Target::Contacts);
    device.set({"limit", "contacts", "2"});
    device.failItem(ESARV_UI_NOT_IDLE_DEVICE, 2);
    std::vector<Code> statuses;
    for (const CommittedItem& item : save<CA_DATA_CONTACT>(contacts, person("Lee"), {}, 4).items)
        statuses.push_back(item.status);
    EXPECT_EQ(statuses,
              std::vector({SARV_OK, ESARV_UI_NOT_IDLE_DEVICE, SARV_OK, ESARV_MEMORY_FULL}));

    const ContentOperation operation = contacts.begin().value();
    operation.write({}, RecordOf<CA_DATA_CONTACT>(person("Lee")).get());
    EXPECT_EQ(CACommitOperations(operation.handle(), nullptr), ESARV_MEMORY_FULL);
    EXPECT_EQ(device.dump("contacts").size(), 2);

    device.fault({"full"});
    EXPECT_EQ(save<CA_CALENDAR_ENTRY>(open(Target::Calendar), CalendarEntry()).firstFailure(),
              ESARV_NOT_ENOUGH_MEMORY);
}

TEST_F(ContentAccess, OnlyACompletedCommitChangesAnything)
{
    const ContentConnection contacts = open(Target::Contacts);
    const RecordOf<CA_DATA_CONTACT> record(person("Lee"));
    contacts.begin()->write({}, record.get());

    for (const std::uint32_t cancelAt : {50, 101}) {
        Progress progress;
        progress.cancelAt = cancelAt;
        const ContentOperation operation = contacts.begin().value();
        const Registration registration = operation.listen(&progress).value();
        operation.write({}, record.get());
        operation.write({}, record.get());
        EXPECT_EQ(operation.commit().code, cancelAt == 50 ? ESARV_CANCELLED : SARV_OK);
        EXPECT_EQ(progress.percents.back(), std::min(cancelAt, 100u));
    }
    EXPECT_EQ(device.dump("contacts").size(), 2);
    EXPECT_EQ(device.openHandleCount(), 1);
}

TEST_F(ContentAccess, ACallIsRecorded)
{
    const ApiScope calls(Api::Calls);
    std::uint32_t media = kMediaAny;
    CallHandle handle = nullptr;
    ASSERT_EQ(CCAPI_OpenHandle(device.wideSerial(), &media, 0, &handle), SARV_OK);
    const CallRequest request{.number = u"+1555"};
    std::uint8_t callId = 0;
    std::uint32_t cause = 0;
    EXPECT_EQ(CCAPI_CreateCall(handle, 0, kVoiceCall, &request, &callId, &cause), SARV_OK);
    EXPECT_EQ(CCAPI_CloseHandle(handle), SARV_OK);
    EXPECT_EQ(device.dump("calls").at(0)[u"number"], "+1555");
}

} // namespace

TEST_F(ContentAccess, AQuickListingOfAMessageFolderGivesItsNewestMessagesOnly)
{
    device.seed(3, 1000);
    const ContentConnection messages = open(Target::TextMessages);
    const IdList all = messages.list(kFolderInbox).value();
    const IdList quick = messages.list(kFolderInbox, kListQuick).value();
    ASSERT_GT(all.ids().size(), std::size_t(kQuickListLength));
    ASSERT_EQ(quick.ids().size(), std::size_t(kQuickListLength));
    const auto newest = all.ids().subspan(all.ids().size() - kQuickListLength);
    for (std::size_t index = 0; index < newest.size(); ++index)
        EXPECT_EQ(quick.ids()[index].temporaryId, newest[index].temporaryId) << index;

    // A folder with fewer, and every other kind of item, are listed whole.
    EXPECT_EQ(messages.list(kFolderSent, kListQuick)->ids().size(),
              std::min(messages.list(kFolderSent)->ids().size(), std::size_t(kQuickListLength)));
    EXPECT_EQ(open(Target::Contacts).list(kFolderRoot, kListQuick)->ids().size(), 3u);
}
