// Contacts from the phone as the PC side gets them, under the settings and the transport's
// options that steer the conversion.

#include "synccontrol/task/fakeconnection.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/phoneapp/contactnormaliser.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace duzezudaruzi;
using synccontroltest::FakeConnection;
using syncmodel::CEntry;
using syncmodel::CvProperty;

namespace {

// In these tests this bit in the connection's options turns a bare \n in a value into \r\n and
// lets a label become an address. With the bit clear both pass unchanged.
constexpr std::uint32_t kAdjustLineBreaks = 0x10;
// With this bit set, a reference written without an equals sign is recognised too: X-SYNCMLREF3
// yields 3, just as X-SYNCMLREF=3 does with the bit clear.
constexpr std::uint32_t kBareSyncMLReference = 0x40000000;

// One property before conversion. The parameters are a single string with semicolons between them,
// without a leading one.
struct Line
{
    QString name;
    QString parameters;
    QString value;
};

class ContactsTest : public ::testing::Test
{
protected:
    // The connection goes into the transport first, then the application is bound to the session
    // and that transport. Tests change the connection's options after this point and expect the
    // next conversion to follow them, so the options must not be read once and kept here.
    void SetUp() override
    {
        m_transport.AttachDispatch(m_connection.get());
        m_application->BindEngineSession(&m_session, 1, &m_transport);
    }

    // Undoes the attachment while the connection still exists. Members are destroyed in reverse
    // order of declaration: application, session, transport, and the connection last.
    void TearDown() override { m_transport.DetachDispatch(); }

    // Builds a vCard entry with the fixed identifier 12 and the properties in the order given. The
    // order matters, because the expected lists are compared element by element.
    static std::unique_ptr<CEntry> contact(std::initializer_list<Line> lines)
    {
        auto entry = std::make_unique<CEntry>(4, syncmodel::kVCard);
        entry->GetUid()->SetValue(u"12"_qs);
        for (const Line& line : lines) {
            entry->GetData()->AddProperty(
                std::make_unique<CvProperty>(line.name, line.parameters, line.value));
        }
        return entry;
    }

    // Flattens an entry into NAME;PARAMETERS:VALUE strings. The semicolon is left out when there
    // are no parameters, so a plain property reads X-CLASS:PRIVATE and one with a parameter reads
    // TEL;CELL:111.
    static QStringList linesOf(const CEntry& entry)
    {
        QStringList lines;
        for (int i = 0; i < entry.GetData()->GetCount(); ++i) {
            const CvProperty& p = *entry.GetData()->GetAt(i);
            lines << p.GetName()
                         + (p.GetParameters().isEmpty() ? u""_qs : u";"_qs + p.GetParameters())
                         + u':' + p.GetValue();
        }
        return lines;
    }

    // A null result is recorded with EXPECT, since a fatal ASSERT cannot be used in a function
    // that returns a value. The empty list then lets the caller's comparison fail too, instead of
    // a null entry being dereferenced.
    QStringList fromPhone(std::initializer_list<Line> lines)
    {
        const auto entry = contact(lines);
        const auto normalised = NormaliseContactFromPhone(entry.get(), *m_application.get());
        EXPECT_TRUE(normalised);
        return normalised ? linesOf(*normalised) : QStringList();
    }

    platform::ComponentPtr<FakeConnection> m_connection{new FakeConnection};
    CSynchTransportDriver m_transport;
    CSMLEngineSession m_session;
    platform::ComponentPtr<CSynchApp2> m_application{new CSynchApp2};
};

TEST_F(ContactsTest, RevisionsGoAndNotesAreDecoded)
{
    // Called directly and not through fromPhone, because the identifier has to be checked as well:
    // a contact whose single property is dropped still comes back as an entry, with no properties
    // and its identifier 12.
    const auto only = contact({{u"REV"_qs, {}, u"20261229T100000Z"_qs}});
    const auto normalised = NormaliseContactFromPhone(only.get(), *m_application.get());
    ASSERT_TRUE(normalised);
    EXPECT_EQ(normalised->GetData()->GetCount(), 0);
    EXPECT_EQ(normalised->GetUid()->GetValue(), u"12"_qs);

    // Decoding the note removes the ENCODING parameter, which would no longer be true of the
    // value, while CHARSET stays. The class value comes out in upper case.
    EXPECT_EQ(fromPhone({{u"NOTE"_qs, u"ENCODING=BASE64;CHARSET=UTF-8"_qs, u"R3LDvMOfZQ=="_qs},
                         {u"X-CLASS"_qs, {}, u"private"_qs}}),
              (QStringList{u"NOTE;CHARSET=UTF-8:Grüße"_qs, u"X-CLASS:PRIVATE"_qs}));
    // A note that does not decode passes as it came.
    EXPECT_EQ(fromPhone({{u"NOTE"_qs, u"BASE64"_qs, u"!!"_qs}}),
              (QStringList{u"NOTE;BASE64:!!"_qs}));
}

TEST_F(ContactsTest, TransferParametersAndReferencesAreLeftOut)
{
    // VOICE goes beside CELL but stays beside FAX, INTERNET goes from the email, and a reference
    // loses its name and keeps its number, so X-SYNCMLREF=3 becomes 3.
    EXPECT_EQ(fromPhone({{u"TEL"_qs, u"CELL;VOICE"_qs, u"111"_qs},
                         {u"TEL"_qs, u"FAX;VOICE"_qs, u"222"_qs},
                         {u"EMAIL"_qs, u"INTERNET"_qs, u"a@example.org"_qs},
                         {u"TEL"_qs, u"HOME;X-SYNCMLREF=3"_qs, u"333"_qs}}),
              (QStringList{u"TEL;CELL:111"_qs, u"TEL;FAX;VOICE:222"_qs, u"EMAIL:a@example.org"_qs,
                           u"TEL;HOME;3:333"_qs}));
    m_connection->clientOptions = kBareSyncMLReference;
    EXPECT_EQ(fromPhone({{u"TEL"_qs, u"HOME;X-SYNCMLREF3"_qs, u"333"_qs}}),
              (QStringList{u"TEL;HOME;3:333"_qs}));
}

TEST_F(ContactsTest, ALabelBecomesTheStreetOfAnAddressWhenThePhoneHasOnlyLabels)
{
    // Used for all three conversions below, so that the differences in the results come from the
    // settings alone. In each of them the encoding parameter is reduced to its bare value.
    const Line label{u"LABEL"_qs, u"HOME;ENCODING=QUOTED-PRINTABLE"_qs, u"Main St 1\nTown"_qs};
    // Without the transport's option line breaks and labels pass as they are.
    EXPECT_EQ(fromPhone({label}), (QStringList{u"LABEL;HOME;QUOTED-PRINTABLE:Main St 1\nTown"_qs}));

    // From here to the end of the test the option stays set, which is why the address further down
    // has \r\n in its street as well.
    m_connection->clientOptions = kAdjustLineBreaks;
    EXPECT_EQ(fromPhone({label}),
              (QStringList{u"LABEL;HOME;QUOTED-PRINTABLE:Main St 1\r\nTown"_qs}));

    // With these two bits on top of the option, LABEL turns into ADR and HOME is dropped. The text
    // lands in the third of seven components, the street: two semicolons stand before it and four
    // after it.
    m_session.m_SyncMLSetup.GetSetup().GetAccessor()->SetVCardProperties(0x20 | 0x2);
    EXPECT_EQ(fromPhone({label}),
              (QStringList{u"ADR;QUOTED-PRINTABLE:;;Main St 1\r\nTown;;;;"_qs}));
}

TEST_F(ContactsTest, AnEmailForAPhoneOfAsciiAddressesKeepsOnlyItsAsciiCharacters)
{
    m_connection->clientOptions = kAdjustLineBreaks;
    m_session.m_SyncMLSetup.GetSetup().GetAccessor()->SetVCardProperties(0x80);
    // "š" is a character of the system code page, "ř" is not: one goes, the other is lost.
    const auto entry =
        contact({{u"EMAIL"_qs, u"INTERNET;CHARSET=UTF-8"_qs, u"šárka.novák@example.org"_qs},
                 {u"EMAIL"_qs, {}, u"jiří@example.org"_qs}});
    // The input has no name, yet an empty N is expected at the front of the result. In the first
    // address š and á vanish, giving rka.novk; in the second ř turns into a question mark and í
    // vanishes, giving ji?. CHARSET goes, while INTERNET stays in this direction.
    const auto normalised = NormaliseContactToPhone(entry.get(), *m_application.get());
    ASSERT_TRUE(normalised);
    EXPECT_EQ(linesOf(*normalised),
              (QStringList{u"N:"_qs, u"EMAIL;INTERNET:rka.novk@example.org"_qs,
                           u"EMAIL:ji?@example.org"_qs}));
}

TEST_F(ContactsTest, TheNicknameTakesThePcSidesNameAndThePhonesOwnOnItsWayBack)
{
    EXPECT_EQ(fromPhone({{u"NICKNAME"_qs, u"CHARSET=UTF-8"_qs, u"Addie"_qs}}),
              (QStringList{u"X-NICKNAME;CHARSET=UTF-8:Addie"_qs}));

    // A phone that declares NICKNAME gets the nickname under that name, whichever name the PC
    // side or the property maps gave it.
    m_session.m_SyncMLSetup.SetDevInfVersion(4);
    // The list of stores has to exist before a store is added to it, and likewise the store's
    // property list further down.
    m_session.m_SyncMLSetup.CreateDataStoreList();
    auto store = std::make_unique<syncmodel::CDataStore>();
    store->DataType = 0x2;
    syncmodel::CreateList(store->Properties);
    for (const QString& name : {u"N"_qs, u"NICKNAME"_qs}) {
        auto property = std::make_unique<syncmodel::CPropSupport>();
        property->PropertyName = name;
        // The identifier is looked up with the same type, 0x2, that the store carries, so that
        // name and identifier describe the same contact property.
        property->PropertyID = syncmodel::GetPropertyIdByName(name, 0x2);
        store->Properties->Add(std::move(property));
    }
    m_session.m_SyncMLSetup.GetDataStores()->Add(std::move(store));
    // Each name has to come out as NICKNAME. The contact carries an N of its own, so the result
    // holds no empty name added by the conversion.
    for (const QString& name : {u"X-NICKNAME"_qs, u"X-VALTSECONDNAME"_qs, u"NICKNAME"_qs}) {
        const auto entry = contact({{u"N"_qs, {}, u"Doe;Jo;;;"_qs}, {name, {}, u"Jojo"_qs}});
        const auto normalised = NormaliseContactToPhone(entry.get(), *m_application.get());
        ASSERT_TRUE(normalised);
        EXPECT_EQ(linesOf(*normalised), (QStringList{u"N:Doe;Jo;;;"_qs, u"NICKNAME:Jojo"_qs}))
            << name.toStdString();
    }
}

TEST_F(ContactsTest, ThePhonesLimitsCountAndCutWithoutSplittingACharacter)
{
    m_session.m_SyncMLSetup.SetDevInfVersion(4);
    m_session.m_SyncMLSetup.CreateDataStoreList();
    auto store = std::make_unique<syncmodel::CDataStore>();
    store->DataType = 0x2;
    // Each tuple holds a name, a largest size, a largest count and whether cutting is forbidden;
    // -1 stands for no limit. N may be cut to 2, TEL may occur once, and a NOTE longer than 3 may
    // not be cut.
    for (const auto& [name, size, occur, noTruncate] :
         {std::tuple{u"N"_qs, 2, -1, 0}, std::tuple{u"TEL"_qs, -1, 1, 0},
          std::tuple{u"NOTE"_qs, 3, -1, 1}}) {
        auto property = std::make_unique<syncmodel::CPropSupport>();
        property->PropertyName = name;
        property->PropertyID = syncmodel::GetPropertyIdByName(name, 0x2);
        property->MaxPropertySize = std::int16_t(size);
        property->MaxPropertyOccur = std::int16_t(occur);
        property->NoTruncate = noTruncate;
        // Runs on every pass, when the list may already hold earlier properties. The results below
        // need all three limits, so a repeated call must keep the existing list.
        syncmodel::CreateList(store->Properties);
        store->Properties->Add(std::move(property));
    }
    m_session.m_SyncMLSetup.GetDataStores()->Add(std::move(store));
    CSMLSyncSession contacts;
    contacts.m_wDataType = 0x2;
    // The limits are looked up for the session being served, whose type 0x2 matches the store
    // above. The session is a local object, so the application must let go of it before the test
    // returns.
    m_application->SetSyncSession(&contacts);

    syncmodel::CvData data(syncmodel::kVCard);
    const auto add = [&](const QString& name, const QString& value) {
        return m_application->AddPropertyWithLimits(
            &data, std::make_unique<CvProperty>(name, QString(), value));
    };
    // In UTF-16 the emoji takes the second and third units, so a cut at 2 would leave half a pair;
    // the value ends after A instead. The second TEL and the overlong NOTE are dropped and still
    // return 0, so success does not mean that a property was added. EMAIL is not declared by the
    // store and passes.
    EXPECT_EQ(add(u"N"_qs, u"A\U0001F600B"_qs), 0);
    EXPECT_EQ(add(u"TEL"_qs, u"111"_qs), 0);
    EXPECT_EQ(add(u"TEL"_qs, u"222"_qs), 0);
    EXPECT_EQ(add(u"NOTE"_qs, u"too long"_qs), 0);
    EXPECT_EQ(add(u"EMAIL"_qs, u"a@example.org"_qs), 0);
    // A null property is an error, unlike one that the limits drop: the call returns a failure
    // code and adds nothing.
    EXPECT_EQ(m_application->AddPropertyWithLimits(&data, nullptr), std::int32_t(0x80004005u));

    QStringList lines;
    for (int i = 0; i < data.GetCount(); ++i)
        lines << data.GetAt(i)->GetName() + u':' + data.GetAt(i)->GetValue();
    EXPECT_EQ(lines, (QStringList{u"N:A"_qs, u"TEL:111"_qs, u"EMAIL:a@example.org"_qs}));
    // The application is a fixture member and outlives the local session, so its pointer is
    // cleared here.
    m_application->SetSyncSession(nullptr);
}

} // namespace
