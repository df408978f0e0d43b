/*
 * Checks how the engine turns the phone's numbered contact fields into vCard entries and back, and
 * how contacts keep their ids, fail and report lost fields across whole runs. Some tests call
 * ReadContactRecord and WriteContactRecord on a single contact; others start the engine for
 * contacts alone and go through the fixture's read and write. Small helpers flatten contacts and
 * entries into string lists, so that one comparison covers content, count and order. Wrapper
 * components stand between the engine and the phone's contact server to note calls or make reads
 * fail. They get in through CSynchApp::SetServerMaker, a static hook that has to be set before the
 * run that should use it and is emptied again afterwards.
 */
#include "phonefixture.h"

#include "syncapi/logtypes.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/componentfactory.h"

#include <map>
#include <optional>

using namespace syncmodel;
using namespace phoneenginetest;
namespace df = phone::directfield;

namespace {

// The store's number is used as a bit position, so a run started with this mask has the contacts
// bit and no other.
constexpr std::uint32_t kContactsOnly = 1u << kContacts;

// Each line in lines must end with CRLF itself, because END:VCARD is appended straight after it.
// The tests leave the uid empty to insert (operation 1) and give it to amend (2) or delete (3); a
// delete passes no lines at all, which leaves a card with nothing but its version and UID.
QByteArray vCard(const QString& uid, const QString& lines)
{
    // The synchronizer's container of vCards is itself named VCARD.
    QString text = u"BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\n"_qs;
    if (!uid.isEmpty())
        text += u"UID:"_qs + uid + u"\r\n"_qs;
    return (text + lines + u"END:VCARD\r\nEND:VCARD\r\n"_qs).toUtf8();
}

// Gives the fields in the contact's own order as type and value, such as "1=Lee" for a name or
// "9=+491701" for a mobile number. Field indexes start at 1, so the loop runs up to and including
// fieldCount().
QStringList fieldsOf(phone::IPhoneContact& contact)
{
    QStringList fields;
    for (std::int32_t index = 1; index <= contact.fieldCount(); ++index) {
        // Both variables are fresh for each field and the two return codes are not looked at, so a
        // failed call cannot repeat the previous field's type or value.
        std::int32_t type = 0;
        QString value;
        contact.fieldType(index, type);
        contact.fieldValue(index, value);
        fields << QString::number(type) + u'=' + value;
    }
    return fields;
}

/// Each number of the entry as its parameters, "=" and its value.
QStringList numbersOf(const CEntry& entry)
{
    // The numbers keep the order of the entry's properties. One without parameters starts with the
    // bare sign, as in "=+4930123", while a work number reads "WORK=+4930456".
    QStringList numbers;
    const CvData* data = entry.GetData();
    for (int at = 0; at < data->GetCount(); ++at) {
        if (data->GetAt(at)->GetName() == u"TEL")
            numbers << data->GetAt(at)->GetParameters() + u'=' + data->GetAt(at)->GetValue();
    }
    return numbers;
}

/// A contact whose fields cannot be read, as when the phone went away while it was read; with a
/// field type, only the fields of that type.
class UnreadableContact : public platform::Component<phone::IPhoneContact>
{
public:
    explicit UnreadableContact(platform::ComponentPtr<phone::IPhoneContact> inner,
                               std::optional<std::int32_t> fieldType = std::nullopt)
        : m_inner(std::move(inner))
        , m_fieldType(fieldType)
    {}

    // The count and the types still come from the real contact, so a reader gets as far as asking
    // for a value before it meets the failure.
    std::int32_t fieldCount() override { return m_inner->fieldCount(); }
    phone::Code fieldType(std::int32_t index, std::int32_t& type) override
    {
        return m_inner->fieldType(index, type);
    }
    phone::Code fieldValue(std::int32_t index, QString& value) override
    {
        std::int32_t type = 0;
        // With a field type set, a field of another type, or one whose type cannot be asked, goes
        // to the real contact. With kNote, for example, the name is still read and the note gives
        // the device error. Without a field type this test is skipped and every value fails.
        if (m_fieldType && (phone::failed(m_inner->fieldType(index, type)) || type != *m_fieldType))
            return m_inner->fieldValue(index, value);
        return phone::ESARV_UNKNOWN_ERROR_DEVICE;
    }
    phone::Code setFieldValue(std::int32_t index, const QString& value) override
    {
        return m_inner->setFieldValue(index, value);
    }
    phone::Code addField(std::int32_t type, const QString& value) override
    {
        return m_inner->addField(type, value);
    }
    phone::Code deleteField(std::int32_t index) override { return m_inner->deleteField(index); }
    phone::Code setMemory(std::int32_t memory) override { return m_inner->setMemory(memory); }
    phone::Code setEntryKind(std::int32_t kind) override { return m_inner->setEntryKind(kind); }

private:
    platform::ComponentPtr<phone::IPhoneContact> m_inner;
    std::optional<std::int32_t> m_fieldType;
};

/// A new contact that notes the calls that change it, and may refuse its kind of entry.
class RecordingContact : public platform::Component<phone::IPhoneContact>
{
public:
    // The list is kept by reference and shared with the server that makes the contact, so it must
    // outlive both. The order of its entries is the order of calls across all of them.
    RecordingContact(platform::ComponentPtr<phone::IPhoneContact> inner, QStringList& calls,
                     phone::Code kindAnswer)
        : inner(std::move(inner))
        , m_calls(calls)
        , m_kindAnswer(kindAnswer)
    {}

    std::int32_t fieldCount() override { return inner->fieldCount(); }
    phone::Code fieldType(std::int32_t index, std::int32_t& type) override
    {
        return inner->fieldType(index, type);
    }
    phone::Code fieldValue(std::int32_t index, QString& value) override
    {
        return inner->fieldValue(index, value);
    }
    phone::Code setFieldValue(std::int32_t index, const QString& value) override
    {
        // The call is noted before it is passed on, so it shows even when the phone refuses it.
        // Changes and deletions note the field's index, whereas addField notes its type: "add 9"
        // adds a mobile number, "delete 9" would remove the ninth field.
        m_calls << u"set %1"_qs.arg(index);
        return inner->setFieldValue(index, value);
    }
    phone::Code addField(std::int32_t type, const QString& value) override
    {
        m_calls << u"add %1"_qs.arg(type);
        return inner->addField(type, value);
    }
    phone::Code deleteField(std::int32_t index) override
    {
        m_calls << u"delete %1"_qs.arg(index);
        return inner->deleteField(index);
    }
    phone::Code setMemory(std::int32_t memory) override
    {
        m_calls << u"memory %1"_qs.arg(memory);
        return inner->setMemory(memory);
    }
    phone::Code setEntryKind(std::int32_t kind) override
    {
        m_calls << u"kind %1"_qs.arg(kind);
        // A refusal is answered here and never reaches the real contact. With a succeeding
        // m_kindAnswer the real contact decides, and its own answer is returned.
        return phone::failed(m_kindAnswer) ? m_kindAnswer : inner->setEntryKind(kind);
    }

    // Public so that ServerOfRecordedContacts::store can hand the wrapped contact to the real
    // server.
    const platform::ComponentPtr<phone::IPhoneContact> inner;

private:
    QStringList& m_calls;
    phone::Code m_kindAnswer;
};

/// The phone's contact server, whose new contacts are recording ones.
class ServerOfRecordedContacts : public platform::Component<phone::IPhoneContactServer>
{
public:
    ServerOfRecordedContacts(platform::ComponentPtr<phone::IPhoneContactServer> inner,
                             QStringList& calls, phone::Code kindAnswer)
        : m_inner(std::move(inner))
        , m_calls(calls)
        , m_kindAnswer(kindAnswer)
    {}

    std::int32_t status() override { return m_inner->status(); }
    phone::Code fetch(phone::ContactFetch mode, std::uint32_t& location,
                      platform::ComponentPtr<phone::IPhoneContact>& contact) override
    {
        return m_inner->fetch(mode, location, contact);
    }
    phone::Code store(std::uint32_t& location, phone::IPhoneContact* contact) override
    {
        // Noted in hexadecimal and before the real server can change the location, which is passed
        // in and out. A contact meant for any free place therefore shows as "store ffff", not with
        // the place it got.
        m_calls << u"store %1"_qs.arg(location, 0, 16);
        // The real server is given its own contact, not the wrapper. A contact that came from
        // fetch was never wrapped, so the cast gives null and the contact is passed as it is.
        auto* recording = dynamic_cast<RecordingContact*>(contact);
        return m_inner->store(location, recording ? recording->inner.get() : contact);
    }
    phone::Code remove(std::uint32_t location) override { return m_inner->remove(location); }
    phone::Code counts(phone::ContactCounts& counts) override { return m_inner->counts(counts); }
    platform::ComponentPtr<phone::IPhoneContact> newContact() override
    {
        return platform::ComponentPtr<phone::IPhoneContact>(
            new RecordingContact(m_inner->newContact(), m_calls, m_kindAnswer));
    }

private:
    platform::ComponentPtr<phone::IPhoneContactServer> m_inner;
    QStringList& m_calls;
    phone::Code m_kindAnswer;
};

/// The phone's contact server, whose second contact fetched cannot be read; with a field type,
/// no contact's fields of that type can.
class ServerWithAnUnreadableContact : public platform::Component<phone::IPhoneContactServer>
{
public:
    explicit ServerWithAnUnreadableContact(platform::ComponentPtr<phone::IPhoneContactServer> inner,
                                           std::optional<std::int32_t> fieldType = std::nullopt)
        : m_inner(std::move(inner))
        , m_fieldType(fieldType)
    {}

    std::int32_t status() override { return m_inner->status(); }
    phone::Code fetch(phone::ContactFetch mode, std::uint32_t& location,
                      platform::ComponentPtr<phone::IPhoneContact>& contact) override
    {
        const phone::Code code = m_inner->fetch(mode, location, contact);
        // The counter comes first in the condition, so successful fetches are counted whether or
        // not a field type is set. Without a type just the second contact is wrapped, and the
        // third reads normally again; with a type each fetched contact is. A failed fetch neither
        // counts nor touches the contact.
        if (phone::succeeded(code) && (++m_fetched == 2 || m_fieldType))
            contact = platform::ComponentPtr<phone::IPhoneContact>(
                new UnreadableContact(contact, m_fieldType));
        return code;
    }
    phone::Code store(std::uint32_t& location, phone::IPhoneContact* contact) override
    {
        return m_inner->store(location, contact);
    }
    phone::Code remove(std::uint32_t location) override { return m_inner->remove(location); }
    phone::Code counts(phone::ContactCounts& counts) override { return m_inner->counts(counts); }
    platform::ComponentPtr<phone::IPhoneContact> newContact() override
    {
        return m_inner->newContact();
    }

private:
    platform::ComponentPtr<phone::IPhoneContactServer> m_inner;
    std::optional<std::int32_t> m_fieldType;
    // Counts over the server's whole life and does not start again with a new read.
    int m_fetched = 0;
};

// Gives the tests a contact server of their own beside the engine's, to build contacts by hand or
// to change the phone behind the engine's back.
class Contacts : public PhoneEngine
{
protected:
    // Creates the server at the first call and keeps it for the rest of the test. The contact it
    // returns is empty and not on the phone until someone stores it.
    platform::ComponentPtr<phone::IPhoneContact> newContact()
    {
        if (!server)
            server = platform::createComponent(phone::kPhoneContactServerClass)
                         .as<phone::IPhoneContactServer>();
        return server->newContact();
    }

    // Null until newContact() has run, so a test that uses the server directly calls newContact()
    // first, even if it has no use for the contact.
    platform::ComponentPtr<phone::IPhoneContactServer> server;
};

TEST_F(Contacts, APhoneContactReadsAsAvCardWithItsNameChecksum)
{
    start(kContactsOnly);
    const auto contact = newContact();
    contact->addField(df::kName, u"Smith"_qs);
    contact->addField(df::kGeneralNumber, u"+4930123"_qs);
    contact->addField(df::kGeneralNumber, u"+4930456"_qs);
    contact->addField(df::kAddress, u"Main St 1\nSpringfield"_qs);
    contact->addField(df::kNote, u"two\nlines"_qs);
    CEntry entry(0, kVCard);
    std::uint32_t checksum = 0;
    ASSERT_EQ(engine->ReadContactRecord(contact.get(), &entry, &checksum), S_OK);
    // A one-word name goes whole into the first part of N, and the second part holds a single
    // space rather than nothing.
    EXPECT_EQ(valueOf(entry, u"N"_qs), u"Smith; ;;;");
    EXPECT_NE(checksum, 0u);
    // The phone's address is one text, so it lands undivided in the third part, the street. Its
    // line feed becomes CRLF, as it does in the note below.
    EXPECT_EQ(valueOf(entry, u"ADR"_qs), u" ; ;Main St 1\r\nSpringfield; ; ; ; ");
    EXPECT_EQ(valueOf(entry, u"NOTE"_qs), u"two\r\nlines");
    // With "Use 'Other' Tel" the first general number keeps its own slot, the second takes the
    // work number's.
    EXPECT_EQ(numbersOf(entry), (QStringList{u"=+4930123"_qs, u"WORK=+4930456"_qs}));

    // A contact without fields answers S_FALSE, which counts as a success code, so the exact value
    // is compared.
    CEntry empty(0, kVCard);
    EXPECT_EQ(engine->ReadContactRecord(newContact().get(), &empty, &checksum), S_FALSE);
}

TEST_F(Contacts, AvCardIsWrittenWithinWhatThePhoneKeeps)
{
    // The limits are tight on purpose: "John Q Smith" is exactly 12 characters long, and two
    // numbers are fewer than the last part of this test offers.
    start(kContactsOnly, [](CKavrelSetup& limits) {
        limits.SetConNameSize(12);
        limits.SetMaxNumbers(2);
    });
    // Each case gives the properties to write, the fields that must then be on the contact,
    // whether something was reported as dropped, and the result. The second case shows that
    // leaving out "Dr." and "Jr." does not count as a drop, and the third that empty address parts
    // are skipped and the others joined with commas, while a number without a value adds no field.
    const struct
    {
        const char* name;
        std::vector<std::pair<QString, QString>> properties;
        QStringList fields;
        bool dropped;
        HRESULT result;
    } cases[] = {
        {"a name in its order and cut, beside a formatted name that the phone does not keep",
         {{u"N"_qs, u"Smith;John;Q;Dr.;Jr."_qs}, {u"FN"_qs, u"ignored"_qs}},
         {u"1=John Q Smith"_qs},
         true,
         S_OK},
        {"a formatted name that repeats the name",
         {{u"FN"_qs, u"John Q Smith"_qs}, {u"N"_qs, u"Smith;John;Q;Dr.;Jr."_qs}},
         {u"1=John Q Smith"_qs},
         false,
         S_OK},
        {"an address and a filtered work number",
         {{u"N"_qs, u"Lee"_qs},
          {u"ADR"_qs, u";;Main St 1;Springfield;;12345;Land"_qs},
          {u"TEL;WORK;VOICE;2"_qs, {}}},
         {u"1=Lee"_qs, u"5=Main St 1, Springfield, 12345, Land"_qs},
         false,
         S_OK},
        {"a work number whose types come as one list",
         {{u"N"_qs, u"Lee"_qs}, {u"TEL;TYPE=WORK,VOICE;2"_qs, u"+4930456"_qs}},
         {u"1=Lee"_qs, u"12=+4930456"_qs},
         false,
         S_OK},
        {"numbers the phone cannot hold", {{u"N"_qs, u"Lee"_qs}}, {u"1=Lee"_qs}, false, S_OK},
        {"nothing worth keeping", {{u"ORG"_qs, u"Acme"_qs}}, {}, true, S_FALSE},
    };
    for (const auto& c : cases) {
        // Each case needs a new contact, because the whole field list is compared and fields left
        // by an earlier case would show up in it.
        const auto contact = newContact();
        const auto entry = entryWith(kVCard, c.properties);
        bool modified = false;
        bool dropped = false;
        // The third argument is true where these tests fill a new contact and false where they
        // change one that already has fields.
        EXPECT_EQ(engine->WriteContactRecord(entry.get(), contact.get(), true, &modified, &dropped),
                  c.result)
            << c.name;
        EXPECT_EQ(fieldsOf(*contact.get()), c.fields) << c.name;
        EXPECT_EQ(dropped, c.dropped) << c.name;
    }

    // Parameters travel apart from the name.
    const auto contact = newContact();
    auto entry = std::make_unique<CEntry>(0, kVCard);
    const std::tuple<QString, QString, QString> properties[] = {
        {u"N"_qs, {}, u"Lee"_qs},
        {u"TEL"_qs, u"WORK;VOICE;2"_qs, u"+1 (555) 010-0123 p12"_qs},
        {u"TEL"_qs, u"HOME;FAX"_qs, u"+1 555"_qs},
        {u"TEL"_qs, u"CELL"_qs, u"+49 170 1"_qs},
        {u"TEL"_qs, u"CELL"_qs, u"+49 170 2"_qs},
    };
    for (const auto& [name, parameters, value] : properties)
        entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
    bool modified = false;
    bool dropped = false;
    EXPECT_EQ(engine->WriteContactRecord(entry.get(), contact.get(), true, &modified, &dropped),
              S_OK);
    // Of four numbers the work number and the first mobile are kept, in the order they came, and
    // the rest set dropped. Spaces, brackets and hyphens are taken out but the "p" stays: "+1
    // (555) 010-0123 p12" becomes "+15550100123p12".
    EXPECT_EQ(fieldsOf(*contact.get()),
              (QStringList{u"1=Lee"_qs, u"12=+15550100123p12"_qs, u"9=+491701"_qs}));
    EXPECT_TRUE(dropped);
}

// The phone keeps one car phone and one home mobile of a contact beside its mobile: each reaches
// the PC with its kind and comes back into its own field. A car phone of a home or business, or a
// second one of either, stays on the PC and is named.
TEST_F(Contacts, ACarPhoneAndAHomeMobileKeepTheirKindsBothWays)
{
    start(kContactsOnly);
    const auto stored = newContact();
    // Six numbers compete for three fields. The first plain mobile, the first home mobile and the
    // plain car phone win; the home car phone, the work mobile and the second home mobile are left
    // over.
    const auto entry = entryWith(kVCard, {{u"N"_qs, u"Lee"_qs},
                                          {u"TEL;CELL"_qs, u"+49 170 1"_qs},
                                          {u"TEL;HOME;CELL"_qs, u"+49 170 2"_qs},
                                          {u"TEL;CAR"_qs, u"+49 171 3"_qs},
                                          {u"TEL;CAR;HOME"_qs, u"+49 171 4"_qs},
                                          {u"TEL;CELL;WORK"_qs, u"+49 170 5"_qs},
                                          {u"TEL;CELL;HOME;2"_qs, u"+49 170 6"_qs}});
    bool modified = false;
    bool dropped = false;
    QStringList named;
    ASSERT_EQ(
        engine->WriteContactRecord(entry.get(), stored.get(), true, &modified, &dropped, &named),
        S_OK);
    EXPECT_EQ(fieldsOf(*stored.get()),
              (QStringList{u"1=Lee"_qs, u"9=+491701"_qs,
                           QString::number(df::kHomeMobileNumber) + u"=+491702"_qs,
                           QString::number(df::kCarNumber) + u"=+491713"_qs}));
    EXPECT_TRUE(dropped);
    // One name for each number left over, without its parameters, so the same name may repeat.
    EXPECT_EQ(named, (QStringList{u"TEL"_qs, u"TEL"_qs, u"TEL"_qs}));

    CEntry read(0, kVCard);
    std::uint32_t checksum = 0;
    ASSERT_EQ(engine->ReadContactRecord(stored.get(), &read, &checksum), S_OK);
    // The parameters come back in a fixed order: the number written as HOME;CELL is read as
    // CELL;HOME.
    EXPECT_EQ(numbersOf(read),
              (QStringList{u"CELL=+491701"_qs, u"CELL;HOME=+491702"_qs, u"CAR=+491713"_qs}));

    // A change of the PC sets the phone's fields, and an emptied number deletes its field.
    const auto changed =
        entryWith(kVCard, {{u"TEL;CELL;HOME"_qs, {}}, {u"TEL;CAR"_qs, u"+4930"_qs}});
    // The changed entry has no name and no plain mobile, and both stay on the contact: a property
    // that is absent means no change, while one that is present but empty deletes its field.
    ASSERT_EQ(engine->WriteContactRecord(changed.get(), stored.get(), false, &modified, &dropped),
              S_OK);
    EXPECT_EQ(fieldsOf(*stored.get()),
              (QStringList{u"1=Lee"_qs, u"9=+491701"_qs,
                           QString::number(df::kCarNumber) + u"=+4930"_qs}));
}

// A contact that the phone's user keeps with a car phone and a home mobile reaches the PC with
// both, beside its mobile.
TEST_F(Contacts, ACarPhoneAndAHomeMobileOfThePhoneReachThePC)
{
    // The card is put on the phone before the engine starts, so its numbers have not passed
    // through WriteContactRecord.
    device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\n"
                                 "TEL;CELL:+4917055\r\nTEL;CELL;HOME:+4917066\r\n"
                                 "TEL;CAR:+4917177\r\nEND:VCARD\r\n");
    start(kContactsOnly);
    const auto contacts = read(kContacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(numbersOf(*contacts.front()),
              (QStringList{u"CELL=+4917055"_qs, u"CELL;HOME=+4917066"_qs, u"CAR=+4917177"_qs}));
}

TEST_F(Contacts, AReadingNameIsKeptAsHalfWidthKatakanaAndAnEmptyOneDeletesIt)
{
    start(kContactsOnly);
    const auto contact = newContact();
    contact->addField(df::kName, u"Yamada"_qs);
    contact->addField(df::kMobileNumber, u"+8190"_qs);
    auto entry = std::make_unique<CEntry>(0, kVCard);
    // The parameter is in lower case here and in upper case in the entry further down, and both
    // must be recognised as the reading name.
    entry->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"SOUND"_qs, u"x-irmc-n"_qs, u"やまだ Yamada;タロウ"_qs));
    bool modified = false;
    bool dropped = false;
    ASSERT_EQ(engine->WriteContactRecord(entry.get(), contact.get(), false, &modified, &dropped),
              S_OK);
    // The reading is added behind the two existing fields, hence last(). Hiragana and full-width
    // katakana both become half-width, where a voiced sound takes two characters (だ becomes ﾀﾞ);
    // the Latin word, the space and the semicolon are left out.
    EXPECT_EQ(fieldsOf(*contact.get()).last(), u"25=ﾔﾏﾀﾞﾀﾛｳ");
    EXPECT_TRUE(modified);

    auto empty = std::make_unique<CEntry>(0, kVCard);
    empty->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"SOUND"_qs, u"X-IRMC-N"_qs, QString()));
    ASSERT_EQ(engine->WriteContactRecord(empty.get(), contact.get(), false, &modified, &dropped),
              S_OK);
    // The empty reading removed its field again, which leaves the name and the number added at the
    // start.
    EXPECT_EQ(contact->fieldCount(), 2);
}

TEST_F(Contacts, KeepTheirIdsBetweenRunsAndTwoNamelessOnesStayTwo)
{
    device.seed(3);
    start(kContactsOnly);
    const auto first = read(kContacts);
    ASSERT_EQ(first.size(), 3u);
    for (const QString& uid : uidsOf(first))
        EXPECT_EQ(uid.size(), 8);

    std::vector<std::unique_ptr<CEntry>> reply;
    for (int nameless = 0; nameless < 2; ++nameless) {
        // The two cards differ in nothing but the last digit of the number, so without a name
        // there is little else to tell the contacts apart by.
        ASSERT_EQ(
            write(kContacts, 1, vCard({}, u"TEL;CELL:+49170555000%1\r\n"_qs.arg(nameless)), &reply),
            0);
        ASSERT_EQ(reply.size(), 1u);
    }
    const QStringList uids = uidsOf(read(kContacts));
    ASSERT_EQ(uids.size(), 5);
    // A set drops duplicates, so a size of 5 proves that all five ids differ.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 5);

    // A later run of the same profile gives the same ids.
    ASSERT_NO_FATAL_FAILURE(runAgain());
    // Compares the order as well as the ids.
    EXPECT_EQ(uidsOf(read(kContacts)), uids);

    // A deleted contact frees its location, which a new one takes with an id of its own.
    ASSERT_EQ(write(kContacts, 3, vCard(uids[1], {})), 0);
    ASSERT_EQ(write(kContacts, 1, vCard({}, u"N:Neu\r\n"_qs), &reply), 0);
    // Five again: one contact went and one came. The id from the insert's reply must be among them
    // and the deleted one must not, so an id is not handed on with its location.
    const QStringList after = uidsOf(read(kContacts));
    EXPECT_EQ(after.size(), 5);
    EXPECT_FALSE(after.contains(uids[1]));
    EXPECT_TRUE(after.contains(uidOf(*reply.front())));
}

TEST_F(Contacts, AContactMovedToAnotherLocationKeepsItsId)
{
    device.seed(3);
    start(kContactsOnly);
    const auto before = read(kContacts);
    ASSERT_EQ(before.size(), 3u);
    // Names serve as the link between the two reads, which works as long as the seeded contacts
    // have different names.
    std::map<QString, QString> idsByName;
    for (const auto& entry : before)
        idsByName[valueOf(*entry, u"N"_qs)] = uidOf(*entry);

    // The first contact goes; the third is taken out and stored again, in the freed location.
    newContact();
    ASSERT_EQ(server->remove(1), 0);
    std::uint32_t location = 3;
    platform::ComponentPtr<phone::IPhoneContact> moved;
    ASSERT_EQ(server->fetch(phone::ContactFetch::ByLocation, location, moved), 0);
    // The fetched contact is held by moved and can still be stored after its place on the phone
    // has been emptied.
    ASSERT_EQ(server->remove(3), 0);
    // The variable still holds 3 from the fetch and must be reset to ask for any free place. store
    // then writes the place it chose back into it, here the 1 freed above.
    location = phone::kFirstFreeLocation;
    ASSERT_EQ(server->store(location, moved.get()), 0);
    EXPECT_EQ(location, 1u);

    const auto after = read(kContacts);
    ASSERT_EQ(after.size(), 2u);
    // A name that was not in the first read would give an empty id from the map, so an unexpected
    // contact fails the comparison too.
    for (const auto& entry : after)
        EXPECT_EQ(uidOf(*entry), idsByName[valueOf(*entry, u"N"_qs)]);
}

TEST_F(Contacts, ADamagedProfileOrAFailedReadFailsWithoutTouchingTheMap)
{
    device.seed(2);
    // The profile claims 0xFFFF contact items although just the first one is filled in.
    start(kContactsOnly, [](CKavrelSetup& limits) {
        limits.SetNumConItems(0xFFFF);
        limits.SetConItem(0, kConItemId, 0x77);
    });
    std::int32_t result = 0;
    EXPECT_TRUE(read(kContacts, &result).empty());
    EXPECT_EQ(result, E_FAIL);
    CKavrelSetup stored;
    // The stream has to be rewound before the profile can be loaded from its beginning. Finding
    // the odd count and the first item unchanged shows that the failed read did not write a map of
    // its own over them.
    limitsStream->seek(0, platform::SeekOrigin::Start);
    stored.Load(limitsStream.get());
    EXPECT_EQ(stored.GetNumConItems(), 0xFFFF);
    EXPECT_EQ(stored.GetConItem(0, kConItemId), 0x77u);
    EXPECT_EQ(write(kContacts, 1, vCard({}, u"N:Neu\r\n"_qs)), E_FAIL);
}

TEST_F(Contacts, AnUnchangedAmendAfterAFailedWriteAnswersThePhonesContact)
{
    device.seed(1);
    start(kContactsOnly);
    const auto contacts = read(kContacts);
    ASSERT_EQ(contacts.size(), 1u);
    const QString uid = uidOf(*contacts.front());
    const QString name = valueOf(*contacts.front(), u"N"_qs);

    // Makes the phone refuse the store, so the insert that follows has to fail.
    device.failCall(u"PhoneContactServer::store"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE, 1);
    EXPECT_LT(write(kContacts, 1, vCard({}, u"N:Neu\r\n"_qs)), 0);

    std::vector<std::unique_ptr<CEntry>> reply;
    // The amend sends the very name that was read before, so it changes nothing. It must still
    // succeed, and its reply must carry the phone's contact and not what is left of the failed
    // insert.
    ASSERT_EQ(write(kContacts, 2, vCard(uid, u"N:"_qs + name + u"\r\n"_qs), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(uidOf(*reply.front()), uid);
    EXPECT_EQ(valueOf(*reply.front(), u"N"_qs), name);
}

// What the phone has no place for is named with the contact, and the rest of the contact is
// stored: a located e-mail address and a text beyond the phone's two, as they come, and a note
// that an amend adds to a contact whose texts the phone holds already.
TEST_F(Contacts, AWriteNamesTheFieldsThatThePhoneHasNoPlaceForAndStoresTheRest)
{
    start(kContactsOnly);
    // Reads the log anew at each call and gives all warnings since it was last cleared. The first
    // line of the title is cut off, which leaves the contact's name in front of the text.
    const auto warnings = [this] {
        QStringList named;
        for (const support::LogRecord& record : sink->log) {
            if (record.type == kLogWrn)
                named << record.title.section(u'\n', 1) + u": "_qs + record.text;
        }
        return named;
    };
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kContacts, 1,
                    vCard({}, u"N:Berg;Anna\r\nEMAIL;WORK:anna@work.example\r\n"
                              "EMAIL:anna@example.org\r\nTEL;CELL:+4917055\r\n"
                              "URL:https://example.org/anna\r\nNOTE:Met in Lund\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    // The address without a kind takes the phone's field although the work address came first;
    // that one is named in the warning instead.
    EXPECT_EQ(valueOf(*reply.front(), u"EMAIL"_qs), u"anna@example.org");
    EXPECT_EQ(valueOf(*reply.front(), u"NOTE"_qs), u"Met in Lund");
    EXPECT_EQ(valueOf(*reply.front(), u"TEL"_qs), u"+4917055");
    EXPECT_EQ(warnings(), QStringList{u"Anna Berg: The phone has no place for these fields of the "
                                      "contact, which the PC keeps: EMAIL, URL."_qs});

    // Taken now because the next write fills the same reply list again.
    const QString uid = uidOf(*reply.front());
    sink->log.clear();
    // This amend must cause no warning. The log is not cleared before the next one, so a warning
    // about the note would show up in the final comparison.
    ASSERT_EQ(write(kContacts, 2, vCard(uid, u"NOTE:Met in Malmö\r\n"_qs), &reply), 0);
    ASSERT_EQ(write(kContacts, 2, vCard(uid, u"TEL;CELL:+4917066\r\nURL:https://a.example\r\n"_qs),
                    &reply),
              0);
    EXPECT_EQ(valueOf(*reply.back(), u"TEL"_qs), u"+4917066");
    EXPECT_EQ(warnings(), QStringList{u"Anna Berg: The phone has no place for these fields of the "
                                      "contact, which the PC keeps: URL."_qs});
}

// Every property that the phone has no field for is named with the contact, each once with its
// count where it comes more than once; a formatted name only where it says more than the name
// that the phone shows, and what describes the PC's record not at all.
TEST_F(Contacts, AWriteNamesEveryPropertyThatThePhoneHasNoFieldFor)
{
    start(kContactsOnly);
    const auto warned = [this] {
        QStringList named;
        for (const support::LogRecord& record : sink->log) {
            if (record.type == kLogWrn)
                named << record.text;
        }
        return named;
    };
    // Holds a REV line in both writes, and neither warning may name it.
    const QString kept = u"N:Berg;Anna\r\nTEL;CELL:+4917055\r\nREV:20270101T000000Z\r\n"_qs;
    ASSERT_EQ(write(kContacts, 1,
                    vCard({}, kept
                                  + u"FN:Anna Berg\r\nORG:Lund AB\r\nTITLE:Engineer\r\n"
                                    "X-AIM:anna\r\nBDAY:1980-01-01\r\nX-AIM:anna.berg\r\n"_qs)),
              0);
    // The names come in the order of their first appearance, with X-AIM counted at its first
    // place. FN is missing because "Anna Berg" is what the phone already shows for the name
    // "Berg;Anna".
    EXPECT_EQ(warned(), QStringList{u"The phone has no place for these fields of the contact, "
                                    "which the PC keeps: ORG, TITLE, X-AIM (2), BDAY."_qs});

    sink->log.clear();
    // FN now comes ahead of N and also says "Dr", so it must be named, wherever it stands in the
    // card.
    ASSERT_EQ(write(kContacts, 1, vCard({}, u"FN:Dr Anna Berg\r\n"_qs + kept)), 0);
    EXPECT_EQ(warned(), QStringList{u"The phone has no place for these fields of the contact, "
                                    "which the PC keeps: FN."_qs});
}

// Of several e-mail addresses or notes of no kind the phone keeps the last; each earlier one stays
// on the PC and is named, a cut one as a whole value, not by the end that a cut would lose.
TEST_F(Contacts, AWriteNamesEachEarlierTextOfAKindThatTheLastReplaces)
{
    start(kContactsOnly);
    // The note has 65 characters, too long for the phone to keep whole. Because a shorter note
    // follows and replaces it, it must be reported once as a lost note and not a second time for a
    // cut.
    const QString longNote =
        u"A note that runs on well beyond the sixty characters of the phone"_qs;
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kContacts, 1,
                    vCard({}, u"N:Berg;Anna\r\nTEL;CELL:+4917055\r\nEMAIL:first@example.org\r\n"
                              "EMAIL:second@example.org\r\nEMAIL:third@example.org\r\nNOTE:"_qs
                                  + longNote + u"\r\nNOTE:Short\r\n"_qs),
                    &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(valueOf(*reply.front(), u"EMAIL"_qs), u"third@example.org");
    EXPECT_EQ(valueOf(*reply.front(), u"NOTE"_qs), u"Short");
    QStringList warned;
    for (const support::LogRecord& record : sink->log) {
        if (record.type == kLogWrn)
            warned << record.text;
    }
    // Three addresses leave two lost, hence the count; the single lost note is named without one.
    EXPECT_EQ(warned, QStringList{u"The phone has no place for these fields of the contact, "
                                  "which the PC keeps: EMAIL (2), NOTE."_qs});
}

/// Contacts whose server hands out recording new contacts.
class NewContacts : public Contacts
{
protected:
    // Puts the recording server in place before the engine starts and hands out other classes
    // unchanged. The read confirms that the one seeded contact arrives. A failed assertion in here
    // ends this helper but not the test that called it.
    void startWithKindAnswer(phone::Code kindAnswer)
    {
        device.seed(1);
        phoneengine::CSynchApp::SetServerMaker([this, kindAnswer](const platform::Guid& classId) {
            auto made = platform::createComponent(classId);
            if (classId != phone::kPhoneContactServerClass)
                return made;
            return platform::ComponentPtr<platform::IComponent>(new ServerOfRecordedContacts(
                made.as<phone::IPhoneContactServer>(), calls, kindAnswer));
        });
        start(kContactsOnly);
        ASSERT_EQ(read(kContacts).size(), 1u);
    }

    // The maker holds a pointer to this fixture, so it must be gone before the fixture is, or a
    // later test would create its server through it.
    void TearDown() override
    {
        phoneengine::CSynchApp::SetServerMaker({});
        Contacts::TearDown();
    }

    const QString newCard = u"N:Neu\r\nTEL;CELL:+4917055\r\n"_qs;
    // Shared by reference with the recording server and its contacts.
    QStringList calls;
};

TEST_F(NewContacts, AreSetUpWithTheirMemoryAndKindBeforeTheirFields)
{
    startWithKindAnswer(phone::SARV_OK);
    ASSERT_EQ(write(kContacts, 1, vCard({}, newCard)), 0);
    // Types 1 and 9 are the name and the mobile number. Memory and kind must come ahead of both,
    // and the store comes once, at the end.
    EXPECT_EQ(calls, (QStringList{u"memory 2"_qs, u"kind 5"_qs, u"add 1"_qs, u"add 9"_qs,
                                  u"store ffff"_qs}));
    EXPECT_EQ(read(kContacts).size(), 2u);
}

TEST_F(NewContacts, ARefusedSetUpFailsTheInsertAndStoresNothing)
{
    startWithKindAnswer(phone::ESARV_INVALID_PARAMETER);
    EXPECT_LT(write(kContacts, 1, vCard({}, newCard)), 0);
    // The list ends with the refused call: no field was added and no store was tried. The read
    // below still finds the seeded contact alone.
    EXPECT_EQ(calls, (QStringList{u"memory 2"_qs, u"kind 5"_qs}));
    EXPECT_EQ(read(kContacts).size(), 1u);
}

TEST_F(Contacts, AContactThatCannotBeReadFailsTheReadInsteadOfLookingDeleted)
{
    // With three contacts the unreadable second one has readable neighbours, so an empty result
    // shows that the whole read was given up. A list with two of them would look as if the third
    // had been deleted.
    device.seed(3);
    phoneengine::CSynchApp::SetServerMaker([](const platform::Guid& classId) {
        auto made = platform::createComponent(classId);
        if (classId != phone::kPhoneContactServerClass)
            return made;
        auto server = made.as<phone::IPhoneContactServer>();
        return platform::ComponentPtr<platform::IComponent>(
            new ServerWithAnUnreadableContact(server));
    });
    start(kContactsOnly);
    std::int32_t result = 0;
    EXPECT_TRUE(read(kContacts, &result).empty());
    EXPECT_LT(result, 0);
    // This fixture does not clear the maker in its teardown, so the test has to do it.
    phoneengine::CSynchApp::SetServerMaker({});
}

TEST_F(Contacts, AContactWithAFieldThatCannotBeReadIsNamedUnreadableUnderItsOwnId)
{
    start(kContactsOnly);
    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kContacts, 1, vCard({}, u"N:Plain\r\nTEL;CELL:+4917055\r\n"_qs)), 0);
    ASSERT_EQ(write(kContacts, 1, vCard({}, u"N:Noted\r\nNOTE:keep me\r\n"_qs), &reply), 0);
    ASSERT_EQ(reply.size(), 1u);
    // The id is taken while the note can still be read. In the next run the unreadable contact has
    // to appear under this same id.
    const QString noted = uidOf(*reply.front());
    const QStringList uids = uidsOf(read(kContacts));
    ASSERT_EQ(uids.size(), 2);

    // The next run cannot read any contact's note: the contact without one reads as it is, the
    // one with one only by its id and name, which the synchronizer keeps as it was.
    phoneengine::CSynchApp::SetServerMaker([](const platform::Guid& classId) {
        auto made = platform::createComponent(classId);
        if (classId != phone::kPhoneContactServerClass)
            return made;
        return platform::ComponentPtr<platform::IComponent>(
            new ServerWithAnUnreadableContact(made.as<phone::IPhoneContactServer>(), df::kNote));
    });
    // The maker is set between the two runs, so the first one gave out the ids with the ordinary
    // server and just the second meets the failing notes.
    ASSERT_NO_FATAL_FAILURE(runAgain());
    // Starts as a failure, so the check below passes only if the read really reported success.
    std::int32_t result = -1;
    const auto entries = read(kContacts, &result);
    phoneengine::CSynchApp::SetServerMaker({});
    EXPECT_GE(result, 0);
    const UnreadableRead seen = expectOnlyUnreadable(entries, uids, noted);
    EXPECT_TRUE(seen.description.startsWith(u"Noted"_qs)) << seen.description.toStdString();
    // Contacts without a note must arrive with their content, here at least a name, and not as a
    // bare id.
    for (const CEntry* entry : seen.readable)
        EXPECT_FALSE(valueOf(*entry, u"N"_qs).isEmpty());
}

} // namespace
