/*
 * Drives a virtual phone through the component servers for contacts, notes, to-dos and sessions,
 * and reads the results back through them, content access, exported files and the SyncML dump. The
 * fixture starts a phone with five contacts, selects it and creates the contact server; the five
 * fill locations 1 to 5, so that an import lands at 6. Without a session the servers serve the
 * selected phone, and a session of this program with another phone takes its place until it ends.
 * Contacts are compared as lists of texts, one for each field.
 */
#include "phone/api/conversions.h"
#include "phone/api/phoneservers.h"
#include "phone/api/sessionserver.h"
#include "phone/content/itemsupport.h"
#include "phone/contentconnection.h"
#include "phone/contentoperation.h"
#include "phone/devicemanager.h"
#include "platform/componentfactory.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace phone;
namespace df = phone::directfield;

namespace {

using ContactPtr = platform::ComponentPtr<IPhoneContact>;

// Gives a contact's fields in their order as texts such as 1=John Doe, the type before the value.
// Fields are counted from 1 and the list from 0, so a test that finds a text at position n changes
// field n + 1.
QStringList textsOf(IPhoneContact& contact)
{
    QStringList texts;
    for (std::int32_t index = 1; index <= contact.fieldCount(); ++index) {
        std::int32_t type = 0;
        QString value;
        EXPECT_EQ(contact.fieldType(index, type), SARV_OK);
        EXPECT_EQ(contact.fieldValue(index, value), SARV_OK);
        texts.append(QString::number(type) + u'=' + value);
    }
    return texts;
}

class Direct : public testing::Test
{
protected:
    void SetUp() override
    {
        device.seed(5);
        // Comes before the server is created, which is told no phone; outside a session the
        // selected one is served.
        device.select();
        server = platform::createComponent(kPhoneContactServerClass).as<IPhoneContactServer>();
        ASSERT_TRUE(server);
    }

    // The location is this function's own copy: fetch takes it by reference and may write to it,
    // as the walk with First and Next shows.
    ContactPtr fetchAt(std::uint32_t location)
    {
        ContactPtr contact;
        EXPECT_EQ(server->fetch(ContactFetch::ByLocation, location, contact), SARV_OK);
        return contact;
    }

    /// The uids of the contacts that the SyncML client has still to send.
    QStringList pendingForSyncML() const
    {
        QStringList uids;
        const QJsonArray dump =
            QJsonDocument::fromJson(device.run(u"dump"_qs, {u"syncml"_qs})).array();
        for (const QJsonValue store : dump.at(0)[u"stores"_qs].toArray()) {
            if (store[u"store"_qs].toString() != u"Contacts")
                continue;
            for (const QJsonValue change : store[u"changes"_qs].toArray())
                uids.append(change[u"change"_qs].toString());
        }
        return uids;
    }

    // Destroyed after the server, which is declared later, so the server is released while its
    // phone still exists.
    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    platform::ComponentPtr<IPhoneContactServer> server;
};

TEST_F(Direct, TheInfoObjectNamesThePhone)
{
    const auto info = platform::createComponent(kPhoneInfoObjectClass).as<IPhoneInfoObject>();
    ASSERT_TRUE(info);
    QString serial;
    ASSERT_EQ(info->serial(serial), SARV_OK);
    EXPECT_EQ(serial, device.serial());
    EXPECT_EQ(info->close(), SARV_OK);
}

/// The serial that a new info object reads.
QString infoSerial()
{
    const auto info = platform::createComponent(kPhoneInfoObjectClass).as<IPhoneInfoObject>();
    QString serial;
    // The && keeps a missing object from being called; the text returned is then empty.
    EXPECT_TRUE(info && info->serial(serial) == SARV_OK);
    return serial;
}

// Sessions are begun with a 16-bit device id, which is taken from the first connection that the
// device manager lists for the phone's serial. If there is none, the test is marked as failed and
// 0 is returned.
std::uint16_t deviceIdOf(const support::VirtualPhone& phone)
{
    const auto manager = DeviceManager::open();
    if (!manager) {
        ADD_FAILURE() << "no device management";
        return 0;
    }
    const auto device = manager->device(phone.serial());
    if (!device || device->connections.empty()) {
        ADD_FAILURE() << "the layer does not list " << phone.serial().toStdString();
        return 0;
    }
    return std::uint16_t(device->connections.front().deviceId);
}

TEST_F(Direct, ThePhoneOfAProgramsSessionIsTheOneServedWhileTheSessionLasts)
{
    support::VirtualPhone other({u"--model"_qs, u"KV-40"_qs});
    // Two contacts against the selected phone's five, so that the counts tell which phone has
    // answered.
    other.seed(2);
    const auto sessions = platform::createComponent(kSessionServerClass).as<ISessionServer>();
    ASSERT_TRUE(sessions);
    std::int32_t state = 0;

    ASSERT_GE(sessions->beginSession(deviceIdOf(other), {}, &state), 0);
    EXPECT_EQ(infoSerial(), other.serial());
    ContactCounts counts;
    // The server was created in SetUp, before the session began, and follows it all the same.
    ASSERT_EQ(server->counts(counts), SARV_OK);
    EXPECT_EQ(counts.used, 2u);

    ASSERT_GE(sessions->endSession(&state), 0);
    EXPECT_EQ(infoSerial(), device.serial());
    ASSERT_EQ(server->counts(counts), SARV_OK);
    EXPECT_EQ(counts.used, 5u);

    // A session that does not begin leaves the selected phone served.
    EXPECT_LT(sessions->beginSession(0xFFFF, {}, &state), 0) << "no phone has that connection";
    EXPECT_EQ(infoSerial(), device.serial());
}

/// A second program, a child of the test, that holds a session with a phone until it is released.
class OtherProgramInSession
{
public:
    // Starts the child and returns once it has tried to begin its session, so the test's next step
    // runs with that session in place. The child reports over one pipe and waits on the other.
    OtherProgramInSession(ISessionServer& sessions, std::uint16_t deviceId)
    {
        int ready[2] = {-1, -1};
        int release[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        // From here two processes run this code. Each closes the pipe ends it does not use, and
        // the child must close its copy of release[1]: while it held one, its read on that pipe
        // would never see the end.
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            std::int32_t state = 0;
            // Sent to the parent as one character, since a failed assertion in the child would not
            // reach the parent's results.
            const char began = sessions.beginSession(deviceId, {}, &state) >= 0 ? '1' : '0';
            [[maybe_unused]] const auto written = ::write(ready[1], &began, 1);
            char done = 0;
            // Blocks until the parent closes its end, which makes read return 0; the session is
            // held for that time. _exit then ends the child without running destructors or exit
            // handlers, so the objects copied from the parent are not torn down here.
            [[maybe_unused]] const auto read = ::read(release[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char began = 0;
        // Waits for the child's answer. As the parent has closed its own ready[1], a child that
        // dies without answering gives 0 here and no endless wait.
        EXPECT_EQ(::read(ready[0], &began, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(began, '1') << "the other program began no session";
    }

    ~OtherProgramInSession()
    {
        // Covers a failed pipe or fork: waitpid with -1 would wait for any child.
        if (m_child <= 0)
            return;
        ::close(m_release);
        // The write end is closed by now, which lets the child go; waiting before that would block
        // for ever. waitpid then collects the child, so it has ended when the destructor returns.
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }

    // A copy would close the same descriptor and wait for the same child a second time.
    OtherProgramInSession(const OtherProgramInSession&) = delete;
    OtherProgramInSession& operator=(const OtherProgramInSession&) = delete;

private:
    pid_t m_child = -1;
    int m_release = -1;
};

TEST_F(Direct, TwoProgramsInSessionWithTwoPhonesAtOnceAreEachServedTheirOwn)
{
    support::VirtualPhone other({u"--model"_qs, u"KV-40"_qs});
    other.seed(2);
    const auto sessions = platform::createComponent(kSessionServerClass).as<ISessionServer>();
    const auto theirs = platform::createComponent(kSessionServerClass).as<ISessionServer>();
    ASSERT_TRUE(sessions && theirs);
    const std::uint16_t selectedId = deviceIdOf(device);
    const std::uint16_t otherId = deviceIdOf(other);
    ContactCounts counts;
    std::int32_t state = 0;
    {
        // The other program synchronises the selected phone while this one synchronises the other.
        const OtherProgramInSession program(*theirs.get(), selectedId);
        // The other program lives to the end of the block, so both sessions are open during these
        // checks. It ends with the block, before the next one starts with the phones exchanged.
        ASSERT_GE(sessions->beginSession(otherId, {}, &state), 0);
        EXPECT_EQ(infoSerial(), other.serial());
        ASSERT_EQ(server->counts(counts), SARV_OK);
        EXPECT_EQ(counts.used, 2u);
        ASSERT_GE(sessions->endSession(&state), 0);
    }
    {
        // Without a session of its own, this program is served the selected phone.
        const OtherProgramInSession program(*theirs.get(), otherId);
        EXPECT_EQ(infoSerial(), device.serial());
        ASSERT_EQ(server->counts(counts), SARV_OK);
        EXPECT_EQ(counts.used, 5u);
    }
}

TEST_F(Direct, ContactsLieAtLocationsFromOneToTheTotal)
{
    ContactCounts counts;
    ASSERT_EQ(server->counts(counts), SARV_OK);
    EXPECT_EQ(counts.total, kMostContactLocations);
    EXPECT_EQ(counts.used, 5u);
    EXPECT_EQ(counts.free, kMostContactLocations - 5);

    int found = 0;
    for (std::uint32_t location = 1; location <= counts.total; ++location) {
        ContactPtr contact;
        // A copy, as fetch takes the location by reference and the loop counts with its own.
        std::uint32_t at = location;
        const Code code = server->fetch(ContactFetch::ByLocation, at, contact);
        if (code == SARV_OK)
            ++found;
        else
            EXPECT_EQ(server->status(), kDirectLocationEmpty);
    }
    EXPECT_EQ(found, 5);

    std::vector<std::uint32_t> walked;
    ContactPtr contact;
    std::uint32_t location = 0;
    // First starts the walk, and each successful call writes back the location it found, from
    // which Next goes on; any code other than SARV_OK ends it.
    for (Code code = server->fetch(ContactFetch::First, location, contact); code == SARV_OK;
         code = server->fetch(ContactFetch::Next, location, contact))
        walked.push_back(location);
    EXPECT_EQ(walked, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST_F(Direct, AContactAddedAtTheFirstFreeLocationIsFetchedThereAndCutToWhatThePhoneKeeps)
{
    // The size counts characters and not UTF-8 bytes: Zoe Quist-Hä has 12, the ä being one.
    device.set({u"property"_qs, u"ContactNameSize"_qs, u"12"_qs});
    // Leaves a gap among locations 1 to 5, so the first free one is 2 and not 6.
    ASSERT_EQ(server->remove(2), SARV_OK);
    const ContactPtr added = server->newContact();
    ASSERT_EQ(added->addField(df::kName, u"Zoe Quist-Hämäläinen"_qs), SARV_OK);
    ASSERT_EQ(added->addField(df::kMobileNumber, u"+49 170 1234567"_qs), SARV_OK);
    ASSERT_EQ(added->addField(df::kOtherNumber, u"030 555"_qs), SARV_OK);
    EXPECT_EQ(added->addField(99, u"?"_qs), ESARV_INVALID_PARAMETER);
    // Not before it was told its memory and kind of entry, and only the phone book's.
    std::uint32_t location = kFirstFreeLocation;
    EXPECT_EQ(server->store(location, added.get()), ESARV_INVALID_PARAMETER);
    EXPECT_EQ(server->status(), kDirectAddFailed);
    EXPECT_EQ(added->setMemory(1), ESARV_INVALID_PARAMETER);
    EXPECT_EQ(added->setEntryKind(4), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(added->setMemory(kContactMemory), SARV_OK);
    EXPECT_EQ(server->store(location, added.get()), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(added->setEntryKind(kContactEntryKind), SARV_OK);
    ASSERT_EQ(server->store(location, added.get()), SARV_OK);
    // store has put the location it chose in place of kFirstFreeLocation.
    EXPECT_EQ(location, 2u);
    EXPECT_EQ(textsOf(*fetchAt(2).get()),
              (QStringList{u"1=Zoe Quist-Hä"_qs, u"9=+49 170 1234567"_qs, u"7=030 555"_qs}));
}

TEST_F(Direct, AContactLeavesThePhoneWithItsOneNameAsTheFamilyNameAndNoFieldOfThePhonesOwn)
{
    device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;Mr.;\r\n"
                                 "FN:Mr. John Doe\r\nTEL:+44 1\r\nEND:VCARD\r\n");
    // The phone's user renames the contact in its one name field, and adds another.
    std::uint32_t location = 0;
    ContactPtr contact;
    // Looks for the imported contact by its shown name, which leaves out the prefix Mr. The bound
    // in the body stops a walk that runs past the last location. The loop also ends when the
    // contacts run out, hence the check after it.
    for (Code code = server->fetch(ContactFetch::First, location, contact);
         code == SARV_OK && textsOf(*contact.get()).front() != u"1=John Doe"_qs;
         code = server->fetch(ContactFetch::Next, location, contact))
        ASSERT_LT(location, kMostContactLocations);
    ASSERT_EQ(textsOf(*contact.get()).front(), u"1=John Doe"_qs);
    ASSERT_EQ(contact->setFieldValue(1, u"Johnny Doe"_qs), SARV_OK);
    ASSERT_EQ(server->store(location, contact.get()), SARV_OK);
    const ContactPtr added = server->newContact();
    ASSERT_EQ(added->addField(df::kName, u"Zoe Quist"_qs), SARV_OK);
    ASSERT_EQ(added->addField(df::kMobileNumber, u"+49 170 1234567"_qs), SARV_OK);
    ASSERT_EQ(added->setMemory(kContactMemory), SARV_OK);
    ASSERT_EQ(added->setEntryKind(kContactEntryKind), SARV_OK);
    location = kFirstFreeLocation;
    ASSERT_EQ(server->store(location, added.get()), SARV_OK);

    const QByteArray exported = device.run(u"export"_qs, {u"Contacts"_qs});
    // The one name field is not split: the whole text goes to the family name and the given name
    // is emptied, while the prefix and the formatted name from the import stay. The contact made
    // here takes its formatted name from its name.
    for (const char* line : {"N:Johnny Doe;;;Mr.;\r\n", "FN:Mr. John Doe\r\n",
                             "N:Zoe Quist;;;;\r\n", "FN:Zoe Quist\r\n"})
        EXPECT_TRUE(exported.contains(line)) << line << " in " << exported.constData();
    EXPECT_FALSE(exported.contains("X-KAVREL")) << exported.constData();
    EXPECT_FALSE(exported.contains("X-SUBTYPE")) << exported.constData();
}

TEST_F(Direct, AStoredContactKeepsTheLongValuesThatItHeldAndCutsThoseThatItIsGiven)
{
    // The phone's user typed a number longer than the phone takes from the PC.
    const QString longNumber = u"+44 7700 900002 extension 4455 6677 8899 0011"_qs;
    device.importData(u"vcf"_qs,
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Roe;Jane\r\nTEL;CELL:" + longNumber.toUtf8()
                          + "\r\nTEL;HOME:+441632960002\r\nEND:VCARD\r\n");
    const ContactPtr held = fetchAt(6);
    ASSERT_TRUE(held);
    const QStringList before = textsOf(*held.get());
    ASSERT_TRUE(before.contains(QString::number(df::kMobileNumber) + u'=' + longNumber))
        << before.join(u'|').toStdString();
    // The store below thus writes a changed contact whose long mobile number was only carried
    // along.
    ASSERT_EQ(held->addField(df::kNote, u"Changed on the PC"_qs), SARV_OK);
    const qsizetype home = before.indexOf(QString::number(df::kHomeNumber) + u"=+441632960002"_qs);
    ASSERT_GE(home, 0);
    ASSERT_EQ(held->setFieldValue(std::int32_t(home + 1), longNumber), SARV_OK);
    std::uint32_t location = 6;
    ASSERT_EQ(server->store(location, held.get()), SARV_OK);

    const QStringList after = textsOf(*fetchAt(6).get());
    EXPECT_TRUE(after.contains(QString::number(df::kMobileNumber) + u'=' + longNumber))
        << after.join(u'|').toStdString();
    // The number has 45 characters and was given to the home field, so it is cut to 40, which
    // drops the space and 0011 at its end.
    EXPECT_TRUE(after.contains(QString::number(df::kHomeNumber) + u'=' + longNumber.left(40)))
        << after.join(u'|').toStdString();
}

TEST_F(Direct, AnAddressShowsWholeOnItsOneLineAndALineGivenToItIsTheWholeAddress)
{
    device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Jane\r\n"
                                 "ADR;TYPE=HOME:PO Box 1;;Main St 1;Springfield;;12345;Land\r\n"
                                 "END:VCARD\r\n");
    const ContactPtr held = fetchAt(6);
    ASSERT_TRUE(held);
    const QString line = QString::number(df::kAddress) + u'=';
    const QStringList before = textsOf(*held.get());
    // The empty parts of the ADR value, the second and the fifth, leave no gap: the others are
    // joined with a comma and a space.
    const qsizetype address =
        before.indexOf(line + u"PO Box 1, Main St 1, Springfield, 12345, Land"_qs);
    ASSERT_GE(address, 0) << before.join(u'|').toStdString();

    // Stored as it showed, the address keeps its parts; changed, the line is all of it.
    std::uint32_t location = 6;
    ASSERT_EQ(server->store(location, held.get()), SARV_OK);
    EXPECT_TRUE(device.run(u"export"_qs, {u"Contacts"_qs})
                    .contains("ADR;TYPE=HOME:PO Box 1;;Main St 1;Springfield;;12345;Land\r\n"));
    // The new line is not split at its comma. It goes whole into the third part, the street, and
    // the other six are empty in the export; TYPE=HOME stays.
    ASSERT_EQ(held->setFieldValue(std::int32_t(address + 1), u"Elm Row 2, Shelbyville"_qs),
              SARV_OK);
    ASSERT_EQ(server->store(location, held.get()), SARV_OK);
    const QByteArray exported = device.run(u"export"_qs, {u"Contacts"_qs});
    EXPECT_TRUE(exported.contains("ADR;TYPE=HOME:;;Elm Row 2, Shelbyville;;;;\r\n"))
        << exported.constData();
}

TEST_F(Direct, AnEditThroughContentAccessShowsHereAndInTheSyncMLChangeLog)
{
    const QStringList before = pendingForSyncML();
    const ContactPtr third = fetchAt(3);
    const QString oldName = textsOf(*third.get()).front();

    const auto contacts = ContentConnection::open(device.serial(), Target::Contacts);
    ASSERT_TRUE(contacts);
    const auto ids = contacts->list();
    ASSERT_TRUE(ids);
    // Makes ids()[2] valid; it is the contact at location 3, as the checks after the commit show.
    ASSERT_EQ(ids->ids().size(), 5u);
    const auto operation = contacts->begin();
    const auto read = operation->read<CA_DATA_CONTACT>(ids->ids()[2]);
    ASSERT_TRUE(read);
    auto contact = itemtests::copyOf<virtualphone::Contact>(virtualphone::Kind::Contact, **read);
    // Both of these name fields go, or the old name could still be shown. Others, such as a given
    // name, may remain, so the test later looks for Edited within the name.
    std::erase_if(contact.fields, [](const virtualphone::Field& field) {
        return field.subType == field::kLastName || field.subType == field::kName;
    });
    contact.add(field::kLastName, u"Edited"_qs);
    ASSERT_EQ(operation->write(ids->ids()[2], itemtests::RecordOf<CA_DATA_CONTACT>(contact).get()),
              SARV_OK);
    ASSERT_EQ(operation->commit().code, SARV_OK);

    EXPECT_NE(textsOf(*fetchAt(3).get()).front(), oldName);
    EXPECT_TRUE(textsOf(*fetchAt(3).get()).front().contains(u"Edited"));
    EXPECT_EQ(pendingForSyncML().size(), before.size() + 1);
}

TEST_F(Direct, AFullPhoneAndAFailureOnRequestSetTheirStatus)
{
    // The five seeded contacts fill the phone, and the limit also becomes the total that counts
    // gives.
    device.set({u"limit"_qs, u"contacts"_qs, u"5"_qs});
    const ContactPtr added = server->newContact();
    ASSERT_EQ(added->setMemory(kContactMemory), SARV_OK);
    ASSERT_EQ(added->setEntryKind(kContactEntryKind), SARV_OK);
    ASSERT_EQ(added->addField(df::kName, u"One more"_qs), SARV_OK);
    std::uint32_t location = kFirstFreeLocation;
    EXPECT_EQ(server->store(location, added.get()), ESARV_MEMORY_FULL);
    EXPECT_EQ(server->status(), kDirectMemoryFull);
    ContactCounts counts;
    ASSERT_EQ(server->counts(counts), SARV_OK);
    EXPECT_EQ(counts.total, 5u);

    // 0 lifts the limit, without which the last store of this contact would still find the phone
    // full.
    device.set({u"limit"_qs, u"contacts"_qs, u"0"_qs});
    // Fails one call: the store after it, with the same contact, succeeds and sets the status back
    // to ok.
    device.failCall(u"PhoneContactServer::store"_qs, ESARV_UNKNOWN_ERROR_DEVICE, 1);
    EXPECT_EQ(server->store(location, added.get()), ESARV_UNKNOWN_ERROR_DEVICE);
    EXPECT_EQ(server->status(), kDirectAddFailed);
    EXPECT_EQ(server->store(location, added.get()), SARV_OK);
    EXPECT_EQ(server->status(), kDirectStatusOk);
    std::uint32_t empty = 900;
    ContactPtr none;
    EXPECT_EQ(server->fetch(ContactFetch::ByLocation, empty, none), ESARV_ITEM_NOT_FOUND);
    EXPECT_EQ(server->status(), kDirectLocationEmpty);
}

TEST_F(Direct, NotesAreListedFetchedByTheIdThatAddingGaveChangedAndRemoved)
{
    device.run(u"seed"_qs, {u"--notes"_qs, u"3"_qs});
    device.set({u"property"_qs, u"NoteTextSize"_qs, u"20"_qs});
    const auto notes = platform::createComponent(kPhoneNoteServerClass).as<IPhoneNoteServer>();
    ASSERT_TRUE(notes);
    std::vector<std::int32_t> ids;
    ASSERT_EQ(notes->list(ids), SARV_OK);
    ASSERT_EQ(ids.size(), 3u);

    const auto made = platform::createComponent(kNewNoteClass).as<IPhoneNote>();
    ASSERT_TRUE(made);
    ASSERT_EQ(made->setText(u"Einkaufen: Äpfel, Brot und viel mehr"_qs), SARV_OK);
    std::int32_t id = 0;
    ASSERT_EQ(notes->add(made.get(), id), SARV_OK);
    platform::ComponentPtr<IPhoneNote> fetched;
    ASSERT_EQ(notes->fetch(id, fetched), SARV_OK);
    QString text;
    ASSERT_EQ(fetched->text(text), SARV_OK);
    EXPECT_EQ(text, u"Einkaufen: Äpfel, Br");
    std::int32_t attribute = -1;
    EXPECT_EQ(fetched->attribute(attribute), SARV_OK);
    EXPECT_EQ(attribute, 0);

    ASSERT_EQ(fetched->setText(u"Done"_qs), SARV_OK);
    ASSERT_EQ(notes->store(id, fetched.get()), SARV_OK);
    ASSERT_EQ(notes->fetch(id, fetched), SARV_OK);
    ASSERT_EQ(fetched->text(text), SARV_OK);
    EXPECT_EQ(text, u"Done");
    ASSERT_EQ(notes->remove(id), SARV_OK);
    EXPECT_EQ(notes->fetch(id, fetched), ESARV_ITEM_NOT_FOUND);
    EXPECT_FALSE(notes->errorText().isEmpty());
    ASSERT_EQ(notes->list(ids), SARV_OK);
    // Three again: the change replaced the note rather than adding one, and the removal took it
    // away.
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(Direct, ToDosKeepTheirTextPriorityStatusDueDateAndAlarm)
{
    device.seed(0, 0, 4);
    const auto todos = platform::createComponent(kPhoneToDoServerClass).as<IPhoneToDoServer>();
    ASSERT_TRUE(todos);
    std::vector<std::int32_t> before;
    // The seeded entries may include to-dos, so the count at the end is compared with this list.
    ASSERT_EQ(todos->list(before), SARV_OK);

    // In UTC, so the exported DUE is 20270115T180000Z whatever the zone of the PC.
    const QDateTime due(QDate(2027, 1, 15), QTime(18, 0), Qt::UTC);
    const auto made = todos->newTodo();
    ASSERT_EQ(made->setText(u"Steuererklärung"_qs), SARV_OK);
    ASSERT_EQ(made->setPriority(2), SARV_OK);
    ASSERT_EQ(made->setDueDate(due), SARV_OK);
    ASSERT_EQ(made->setAlarmFlag(kTodoAlarmOn), SARV_OK);
    ASSERT_EQ(made->setAlarmLead(30), SARV_OK);
    EXPECT_EQ(made->setStatus(5), ESARV_INVALID_PARAMETER);
    std::int32_t id = 0;
    ASSERT_EQ(todos->add(made.get(), id), SARV_OK);

    platform::ComponentPtr<IPhoneTodo> fetched;
    ASSERT_EQ(todos->fetch(id, fetched), SARV_OK);
    QString text;
    std::int32_t priority = 0;
    std::int32_t lead = 0;
    // Starts at -1 so that the 0 expected below can come only from the call.
    std::int32_t status = -1;
    QDateTime fetchedDue;
    std::int32_t recordId = 0;
    fetched->text(text);
    fetched->priority(priority);
    fetched->alarmLead(lead);
    fetched->status(status);
    fetched->dueDate(fetchedDue);
    fetched->recordId(recordId);
    std::int32_t attribute = -1;
    fetched->attribute(attribute);
    EXPECT_EQ(attribute, 0);
    EXPECT_EQ(text, u"Steuererklärung");
    EXPECT_EQ(priority, 2);
    EXPECT_EQ(lead, 30);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fetchedDue, due);
    EXPECT_EQ(recordId, id);

    // The same to-do through the basic interface, which has only its text and priority.
    const auto basic = fetched.as<IPhoneTodoBasic>();
    ASSERT_TRUE(basic);
    QString basicText;
    std::int32_t basicPriority = 0;
    std::int32_t basicId = 0;
    basic->text(basicText);
    basic->priority(basicPriority);
    basic->recordId(basicId);
    EXPECT_EQ(basicText, text);
    EXPECT_EQ(basicPriority, priority);
    EXPECT_EQ(basicId, id);

    ASSERT_EQ(fetched->setStatus(1), SARV_OK);
    // The to-do comes before the id here, while the note server's store takes the id first.
    ASSERT_EQ(todos->store(fetched.get(), id), SARV_OK);
    ASSERT_EQ(todos->fetch(id, fetched), SARV_OK);
    fetched->status(status);
    EXPECT_EQ(status, 1);
    const QByteArray done = device.run(u"export"_qs, {u"calendar"_qs});
    EXPECT_TRUE(done.contains("STATUS:COMPLETED\r\n")) << done.constData();
    EXPECT_FALSE(done.contains("X-KAVREL-STATUS")) << done.constData();
    std::int16_t count = 0;
    ASSERT_EQ(todos->count(count), SARV_OK);
    // One more than before, so storing the changed to-do replaced it and made no second one.
    EXPECT_EQ(std::size_t(count), before.size() + 1);
    // A to-do kept without a start is written with its due date alone, which reads back as its
    // start: an empty start would make the file unreadable.
    const QByteArray exported = device.run(u"export"_qs, {u"calendar"_qs});
    EXPECT_FALSE(exported.contains("DTSTART:0000")) << exported.constData();
    EXPECT_TRUE(exported.contains("DUE:20270115T180000Z")) << exported.constData();
    ASSERT_EQ(todos->remove(id), SARV_OK);
    EXPECT_EQ(todos->fetch(id, fetched), ESARV_ITEM_NOT_FOUND);
}

} // namespace
