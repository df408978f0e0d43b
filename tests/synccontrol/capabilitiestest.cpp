// What the phone's device information becomes in the SyncML settings: DevInf 1.2 stores with
// their properties and parameters, DevInf 1.1 masks and extensions, in text and WBXML; limits
// beyond 16 bits, a store listed twice, and the settings saved with the profile and read back.

#include "devinfdocument.h"

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/commondssetup.h"
#include "syncmodel/setup/syncmlsetuphandler.h"

#include "platform/storage/memorystream.h"

#include "support/wbxml.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

using namespace syncmodel;
using namespace synccontroltest;

namespace {

constexpr std::int16_t kDevInf11 = 2;
constexpr std::int16_t kDevInf12 = 4;
constexpr std::uint32_t kTelBit = 0x40;
constexpr std::uint32_t kNameBit = 0x2;

std::uint32_t telParameter(const char16_t* name)
{
    return GetParameterIdByName(QString::fromUtf16(name), kTelBit, 0x2);
}

/// Applies the phone's device information to the settings, saves them with the profile and
/// reads them back into a second handler, so that a test asks both.
void applyAndReload(DevInfDocument& read, std::int16_t version, CSyncMLSetupHandler& handler,
                    CSyncMLSetupHandler& loaded)
{
    handler.SetDevInfVersion(version);
    ASSERT_EQ(handler.ApplyDevInf(&read.device), 0);
    auto stream = platform::createMemoryStream();
    ASSERT_GE(handler.Save(stream.get()), 0);
    ASSERT_GE(loaded.Load(stream.get()), 0);
}

/// A property, with its parameters or none, and whether the phone takes it.
struct AskedProperty
{
    const char16_t* name;
    const char16_t* parameters;
    bool expected;
};

void expectDeclared(const CSyncMLSetupHandler& phone, std::span<const AskedProperty> cases)
{
    for (const auto& [name, parameters, expected] : cases) {
        const QString given = parameters ? QString::fromUtf16(parameters) : QString();
        EXPECT_EQ(
            phone.IsPropertyDeclared(QString::fromUtf16(name), parameters ? &given : nullptr, 0x2),
            expected)
            << QString::fromUtf16(name).toStdString() << ';' << given.toStdString();
    }
}

/// A property with its parameters, the kinds of it that the phone keeps, parted by blanks (null
/// where the test does not ask), and the kinds that it leaves out.
struct AskedKinds
{
    const char16_t* name;
    const char16_t* parameters;
    const char* kept;
    const char* leftOut;
};

void expectKinds(const CSyncMLSetupHandler& phone, std::span<const AskedKinds> cases)
{
    for (const auto& [name, parameters, kept, leftOut] : cases) {
        const CSyncMLSetupHandler::Kinds kinds =
            phone.KindsKept(QString::fromUtf16(name), QString::fromUtf16(parameters), 0x2);
        const std::string given = QString::fromUtf16(name).toStdString() + ';'
                                  + QString::fromUtf16(parameters).toStdString();
        if (kept) {
            EXPECT_EQ(kinds.kept.join(u' ').toStdString(), kept) << given;
        }
        EXPECT_EQ(kinds.leftOut.join(u' ').toStdString(), leftOut) << given;
    }
}

/// The device information in one of the four dialects. The WBXML of 1.2 is the suite's own
/// writer's, whose tokens are not those of the independent converter.
std::unique_ptr<DevInfDocument> readDialect(const QByteArray& xml, std::int16_t version, bool wbxml)
{
    if (!wbxml)
        return readDevInf(xml, false);
    if (version == kDevInf11)
        return readDevInf(support::wbxmlOf(xml), true);
    auto text = readDevInf(xml, false);
    const CProtocolMode mode(kDevInf12);
    text->device.Write(true, text->parser.get(), &mode);
    CByteStream bytes;
    text->device.GetOutput(bytes);
    return readDevInf(QByteArray(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength()),
                      true);
}

/// Reads the device information in that dialect and gives it to `applyAndReload`.
void readApplyAndReload(const QByteArray& xml, std::int16_t version, bool wbxml,
                        CSyncMLSetupHandler& handler, CSyncMLSetupHandler& loaded)
{
    auto read = readDialect(xml, version, wbxml);
    ASSERT_GE(read->result, 0);
    ASSERT_NO_FATAL_FAILURE(applyAndReload(*read, version, handler, loaded));
}

/// The content type and its version, vCard 2.1 or vCalendar 1.0, as a store names them.
QByteArray contentTypeOf(const char* type)
{
    return QByteArray("<CTType>") + type + "</CTType><VerCT>"
           + (QByteArray(type) == "text/x-vcard" ? "2.1" : "1.0") + "</VerCT>";
}

/// A phone's device information of 1.1 with one store of `type`, whose flat list of
/// capabilities is `capabilities`. The document names its version, so that the independent
/// converter writes it with the tokens of 1.1, which has a size where 1.2 has none.
QByteArray devInf11Of(const char* store, const char* type, const char* model, const char* deviceId,
                      const char* capabilities)
{
    return QByteArray(
               R"(<!DOCTYPE DevInf PUBLIC "-//SYNCML//DTD DevInf 1.1//EN" "http://www.syncml.org/docs/devinf_v11_20020215.dtd">
<DevInf xmlns="syncml:devinf">
<VerDTD>1.1</VerDTD><Man>Kavrel</Man><Mod>)")
           + model + "</Mod><DevID>" + deviceId + R"(</DevID>
<DevTyp>phone</DevTyp>
<DataStore>
<SourceRef>)"
           + store + "</SourceRef>\n<Rx-Pref>" + contentTypeOf(type) + "</Rx-Pref>\n<Tx-Pref>"
           + contentTypeOf(type) + R"(</Tx-Pref>
<SyncCap><SyncType>1</SyncType></SyncCap>
</DataStore>
<CTCap>
<CTType>)" + type
           + "</CTType>\n" + capabilities + "</CTCap>\n</DevInf>";
}

/// The same with one store of contacts in vCard 2.1.
QByteArray contactsDevInf11(const char* model, const char* deviceId, const char* capabilities)
{
    return devInf11Of("./Contacts", "text/x-vcard", model, deviceId, capabilities);
}

/// A KV-500's device information of 1.2 with one store of `type`, whose capabilities are the
/// properties `properties`.
QByteArray devInf12Of(const char* store, const char* type, const char* deviceId,
                      const char* properties)
{
    return QByteArray(R"(<DevInf xmlns="syncml:devinf">
<VerDTD>1.2</VerDTD><Man>Kavrel</Man><Mod>KV-500</Mod><DevID>)")
           + deviceId + R"(</DevID>
<DevTyp>phone</DevTyp>
<DataStore>
<SourceRef>)"
           + store + "</SourceRef>\n<Rx-Pref>" + contentTypeOf(type) + "</Rx-Pref>\n<Tx-Pref>"
           + contentTypeOf(type) + "</Tx-Pref>\n<CTCap>\n" + contentTypeOf(type) + "\n" + properties
           + R"(</CTCap>
<SyncCap><SyncType>1</SyncType></SyncCap>
</DataStore>
</DevInf>)";
}

/// The same with one store of contacts in vCard 2.1.
QByteArray contactsDevInf12(const char* deviceId, const char* properties)
{
    return devInf12Of("./Contacts", "text/x-vcard", deviceId, properties);
}

/// The device information as the phone sends it: text, or WBXML of the same document.
struct Form
{
    const char* name;
    bool wbxml;
};

class DevInf12Test : public ::testing::TestWithParam<Form>
{
protected:
    std::unique_ptr<DevInfDocument> document()
    {
        return readDialect(dataFile("devinf12.xml"), kDevInf12, GetParam().wbxml);
    }
};

TEST_P(DevInf12Test, StoresPropertiesAndModes)
{
    auto read = document();
    ASSERT_GE(read->result, 0);
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(kDevInf12);
    ASSERT_EQ(handler.ApplyDevInf(&read->device), 0);

    const CDataStore* contacts = handler.FindDataStoreByType(0x2);
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->Name, u"./Contacts"_qs);
    EXPECT_EQ(contacts->FieldLevel, 1);
    EXPECT_EQ(contacts->Hierarchical, 1);
    EXPECT_EQ(contacts->MaxGUIDSize, 32);
    // Only the vCard 2.1 capability counts; its unknown property goes with the known ones.
    ASSERT_NE(contacts->Properties, nullptr);
    EXPECT_EQ(contacts->Properties->GetSize(), 3);
    EXPECT_EQ(contacts->FindProperty(0x80), nullptr);

    const CPropSupport* tel = contacts->FindProperty(kTelBit);
    ASSERT_NE(tel, nullptr);
    // Limits past 16 bits are kept as the largest, never wrapped to nothing or a cut.
    EXPECT_EQ(tel->MaxPropertySize, 32767);
    EXPECT_EQ(tel->MaxPropertyOccur, 32767);
    ASSERT_NE(tel->Params, nullptr);
    // Each value of TYPE, and each also by its name as "TYPE=value".
    EXPECT_EQ(tel->Params->GetSize(), 4);
    EXPECT_NE(tel->FindParam(telParameter(u"HOME")), nullptr);
    EXPECT_EQ(tel->SupportsParams(telParameter(u"HOME") | telParameter(u"WORK")), 1);
    EXPECT_EQ(tel->SupportsParams(telParameter(u"CELL")), 0);
    EXPECT_EQ(tel->SupportsParams(0), 1);
    EXPECT_EQ(tel->HasCombinedParam(), 0);

    const CPropSupport* name = contacts->FindProperty(kNameBit);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->MaxPropertySize, 40);
    EXPECT_EQ(name->NoTruncate, 1);
    EXPECT_EQ(name->SupportsParams(telParameter(u"HOME")), 0);
    ASSERT_NE(contacts->FindMiscProperty(u"x-nickname"_qs), nullptr);
    EXPECT_EQ(contacts->FindProperty(0), contacts->Properties->GetAt<CPropSupport>(2));

    const CDataStore* notes = handler.FindDataStoreByType(0x40);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Properties->GetSize(), 1);

    const CSyncMLSetup& setup = handler.GetSetup();
    EXPECT_EQ(setup.GetClientDataStoreSyncModes(kContactStore), 0x43);
    EXPECT_EQ(setup.GetClientDataStoreSyncModes(kNotesStore), 0x3);
    // The memo store has no store index, but its modes count for the phone.
    EXPECT_EQ(setup.GetSupportedSyncModes(), 0x4B);
}

INSTANTIATE_TEST_SUITE_P(Forms, DevInf12Test,
                         ::testing::Values(Form{"xml", false}, Form{"wbxml", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DevInfApplyTest, TheSameStoresTwiceLeaveOneRecordEach)
{
    auto read = readDevInf(dataFile("devinf12.xml"), false);
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(kDevInf12);
    handler.ApplyDevInf(&read->device);
    handler.GetSetup().SetClientDataStoreSyncModes(kContactStore, 0);
    handler.ApplyDevInf(&read->device);
    EXPECT_EQ(handler.GetDataStores()->GetSize(), 3);
    EXPECT_EQ(handler.GetSetup().GetClientDataStoreSyncModes(kContactStore), 0x43);
}

TEST(DevInfApplyTest, WithoutDeviceInformationOrMode)
{
    auto read = readDevInf(dataFile("devinf12.xml"), false);
    CSyncMLSetupHandler handler;
    EXPECT_EQ(handler.ApplyDevInf(nullptr), E_FAIL);
    EXPECT_EQ(handler.ApplyDevInf(&read->device), S_FALSE);
    EXPECT_EQ(handler.GetDataStores(), nullptr);
    EXPECT_FALSE(handler.GetSetup().IsModified());

    // Without stores: DevInf 1.2 declares no modes, 1.1 the two-way ones.
    CSMLDeviceObject empty;
    for (const auto& [version, modes] : {std::pair{kDevInf12, 0x0}, std::pair{kDevInf11, 0x3}}) {
        CSyncMLSetupHandler fresh;
        fresh.SetDevInfVersion(version);
        EXPECT_EQ(fresh.ApplyDevInf(&empty), 0);
        EXPECT_EQ(fresh.GetSetup().GetSupportedSyncModes(), modes) << version;
    }
}

TEST(DevInfApplyTest, ManyStoresEndInTime)
{
    QByteArray xml = "<DevInf xmlns=\"syncml:devinf\"><VerDTD>1.2</VerDTD><Man>Kavrel</Man>"
                     "<Mod>K900</Mod><DevID>IMEI:1</DevID><DevTyp>phone</DevTyp>";
    for (int i = 0; i < 10000; ++i) {
        xml += "<DataStore><SourceRef>./S" + QByteArray::number(i)
               + "</SourceRef><Rx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Rx-Pref>"
                 "<Tx-Pref><CTType>text/x-vcard</CTType><VerCT>2.1</VerCT></Tx-Pref>"
                 "<SyncCap><SyncType>"
               + QByteArray::number(i % 9)
               + "</SyncType></SyncCap>"
                 "</DataStore>";
    }
    xml += "</DevInf>";
    auto read = readDevInf(xml, false);
    ASSERT_GE(read->result, 0);
    ASSERT_NE(read->device.GetDataStores(), nullptr);
    ASSERT_EQ(read->device.GetDataStores()->GetSize(), 10000);
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(kDevInf12);
    EXPECT_EQ(handler.ApplyDevInf(&read->device), 0);
    ASSERT_NE(handler.GetDataStores(), nullptr);
    EXPECT_EQ(handler.GetDataStores()->GetSize(), 1);
    EXPECT_EQ(handler.FindDataStoreByType(0x2)->Name, u"./S9999"_qs);
    EXPECT_EQ(handler.GetSetup().GetSupportedSyncModes(), 0x7F);
}

class DevInf11Test : public ::testing::TestWithParam<Form>
{
};

TEST_P(DevInf11Test, MasksAndExtensions)
{
    const QByteArray xml = dataFile("devinf11.xml");
    auto read = readDialect(xml, kDevInf11, GetParam().wbxml);
    ASSERT_GE(read->result, 0);
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(kDevInf11);
    handler.GetSetup().GetAccessor()->SetVCardEmailParameters(0x1);
    ASSERT_EQ(handler.ApplyDevInf(&read->device), 0);

    const CSyncMLSetupAccessor& fields = *handler.GetSetup().GetAccessor();
    // "text/x-vCard" is not the vCard type: its EMAIL does not count.
    EXPECT_EQ(fields.GetVCardProperties(), kTelBit | kNameBit);
    EXPECT_EQ(fields.GetVCardTelParameters(), telParameter(u"HOME") | telParameter(u"CELL"));
    EXPECT_EQ(fields.GetVCardEmailParameters(), 0u);
    EXPECT_EQ(fields.GetVCalendarProperties(),
              GetPropertyIdByName(u"DTSTART"_qs, 0x11) | GetPropertyIdByName(u"AALARM"_qs, 0x11));
    EXPECT_EQ(fields.GetCalendarExtensionFlags(), 0x6u);

    const CDataType11* calendar = handler.FindDataType11ByType(0x11);
    ASSERT_NE(calendar, nullptr);
    EXPECT_NE(calendar->FindMiscProperty(QString::fromUtf16(kToDoListExtension)), nullptr);
    const CPropSupport11* nickname =
        handler.FindDataType11ByType(0x2)->FindMiscProperty(u"X-NICKNAME"_qs);
    ASSERT_NE(nickname, nullptr);
    EXPECT_EQ(nickname->HasParamName(u"SHORT"_qs), 1);
    EXPECT_EQ(nickname->HasParamName(u"short"_qs), 0);
    EXPECT_EQ(handler.GetSetup().GetSupportedSyncModes(), 0x47);
    EXPECT_EQ(handler.GetSetup().GetClientDataStoreSyncModes(kContactStore), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, DevInf11Test,
                         ::testing::Values(Form{"xml", false}, Form{"wbxml", true}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The flat capabilities of 1.1 in the form that names TYPE and lists its values after it; PHOTO
/// names the kinds of its VALUE too, and N the size of its value.
const QByteArray kTypeValues11 = contactsDevInf11("KV-500", "IMEI:350000000000004", R"(
<PropName>BEGIN</PropName><ValEnum>VCARD</ValEnum>
<PropName>N</PropName><DataType>chr</DataType><Size>24</Size>
<PropName>NOTE</PropName><ParamName>X-SHORT</ParamName><DataType>chr</DataType><Size>8</Size>
<PropName>TEL</PropName><ParamName>TYPE</ParamName>
<ValEnum>CELL</ValEnum><ValEnum>HOME</ValEnum><ValEnum>WORK</ValEnum><ValEnum>X-ASSISTANT</ValEnum>
<PropName>EMAIL</PropName><ParamName>TYPE</ParamName><ValEnum>INTERNET</ValEnum>
<PropName>ADR</PropName>
<PropName>PHOTO</PropName><ParamName>TYPE</ParamName><ValEnum>JPEG</ValEnum>
<ParamName>VALUE</ParamName><ValEnum>INLINE</ValEnum><ValEnum>BINARY</ValEnum>
)");

TEST_P(DevInf11Test, TheValuesOfTypeAreTheKindsThatThePhoneTakes)
{
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(kTypeValues11, kDevInf11, GetParam().wbxml, handler, loaded));

    const AskedProperty cases[] = {
        {u"TEL", nullptr, true},
        {u"TEL", u"CELL", true},
        {u"TEL", u"HOME;CELL", true},
        {u"TEL", u"X-MMS", false},
        {u"TEL", u"PAGER", false},
        {u"TEL", u"WORK;FAX", false},
        {u"EMAIL", u"INTERNET", true},
        {u"EMAIL", u"X400", false},
        // A property that names no kinds takes all.
        {u"ADR", u"POSTAL", true},
        {u"PHOTO", u"JPEG", true},
        {u"PHOTO", u"GIF", false},
        {u"PHOTO", u"JPEG;VALUE=inline", true},
        {u"PHOTO", u"VALUE=BINARY", true},
        {u"PHOTO", u"VALUE=URI", false},
        {u"PHOTO", u"JPEG;VALUE=URL", false},
        // A property that names no kinds of value takes any, and the record of the picture's is
        // no extension property.
        {u"TEL", u"VALUE=URI", true},
        {u"X-PHOTO", nullptr, false},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        const CSyncMLSetupAccessor& fields = *phone->GetSetup().GetAccessor();
        EXPECT_EQ(fields.GetVCardTelParameters(),
                  telParameter(u"CELL") | telParameter(u"HOME") | telParameter(u"WORK"));
        EXPECT_EQ(fields.GetVCardAdrParameters(), 0u);
        expectDeclared(*phone, cases);
        // The size that follows a property's name is its own; one that follows a parameter's
        // name is that parameter's.
        const CDataType11* card = phone->FindDataType11ByType(0x2);
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->FindMiscProperty(u"N"_qs), nullptr);
        EXPECT_EQ(card->FindMiscProperty(u"N"_qs)->DeclaredSize(), 24);
        ASSERT_NE(card->FindMiscProperty(u"NOTE"_qs), nullptr);
        EXPECT_EQ(card->FindMiscProperty(u"NOTE"_qs)->DeclaredSize(), -1);
        EXPECT_EQ(card->FindMiscProperty(u"TEL"_qs)->DeclaredSize(), -1);
    }
}

/// A phone that declares which kinds of a number it keeps together, and the kinds of its e-mail
/// addresses and pictures one by one, in the flat list of 1.1 and the stores of 1.2.
const QByteArray kKindsTogether11 = contactsDevInf11("KV-500", "IMEI:350000000000005", R"(
<PropName>N</PropName>
<PropName>TEL</PropName><ParamName>TYPE</ParamName><ValEnum>CELL</ValEnum>
<ValEnum>CELL,HOME</ValEnum><ValEnum>PAGER</ValEnum><ValEnum>HOME</ValEnum><ValEnum>WORK</ValEnum>
<ValEnum>PREF</ValEnum>
<PropName>EMAIL</PropName><ParamName>TYPE</ParamName><ValEnum>HOME</ValEnum><ValEnum>WORK</ValEnum>
<PropName>ADR</PropName>
<PropName>PHOTO</PropName><ParamName>TYPE</ParamName><ValEnum>JPEG</ValEnum><ValEnum>PNG</ValEnum>
<ParamName>VALUE</ParamName><ValEnum>INLINE</ValEnum>
)");

const QByteArray kKindsTogether12 = contactsDevInf12("IMEI:350000000000005", R"(
<Property><PropName>N</PropName></Property>
<Property><PropName>TEL</PropName><PropParam><ParamName>TYPE</ParamName><ValEnum>CELL</ValEnum>
<ValEnum>CELL,HOME</ValEnum><ValEnum>PAGER</ValEnum><ValEnum>HOME</ValEnum><ValEnum>WORK</ValEnum>
<ValEnum>PREF</ValEnum></PropParam></Property>
<Property><PropName>EMAIL</PropName><PropParam><ParamName>TYPE</ParamName><ValEnum>HOME</ValEnum>
<ValEnum>WORK</ValEnum></PropParam></Property>
<Property><PropName>ADR</PropName></Property>
<Property><PropName>PHOTO</PropName>
<PropParam><ParamName>TYPE</ParamName><ValEnum>JPEG</ValEnum><ValEnum>PNG</ValEnum></PropParam>
<PropParam><ParamName>VALUE</ParamName><ValEnum>INLINE</ValEnum></PropParam></Property>
)");

struct DevInfDialect
{
    const char* name;
    std::int16_t version;
    bool wbxml;
};

const DevInfDialect kDialects[] = {{"SyncML11Xml", kDevInf11, false},
                                   {"SyncML11Wbxml", kDevInf11, true},
                                   {"SyncML12Xml", kDevInf12, false},
                                   {"SyncML12Wbxml", kDevInf12, true}};

class KindsKeptTest : public ::testing::TestWithParam<DevInfDialect>
{
};

TEST_P(KindsKeptTest, TheKindsThatThePhoneDeclaresAreKeptAndTheRestLeftOut)
{
    const DevInfDialect& dialect = GetParam();
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(dialect.version == kDevInf11 ? kKindsTogether11 : kKindsTogether12,
                           dialect.version, dialect.wbxml, handler, loaded));

    const AskedKinds cases[] = {
        // Kinds that the phone keeps together, and a pager, which it keeps without its home.
        {u"TEL", u"TYPE=CELL,HOME", "CELL HOME", ""},
        {u"TEL", u"HOME;CELL;VOICE", "HOME CELL", ""},
        {u"TEL", u"HOME;PAGER", "PAGER", "HOME"},
        {u"TEL", u"TYPE=WORK,PREF", "WORK", "PREF"},
        {u"TEL", u"X-MMS", "", "X-MMS"},
        {u"TEL", u"", "", ""},
        // Kinds declared one by one: a kind that stands for no bit is left out by its name.
        {u"EMAIL", u"TYPE=OTHER", "", "OTHER"},
        {u"EMAIL", u"HOME;INTERNET", "HOME", ""},
        {u"EMAIL", u"X-SERVICE-TYPE=Jabber;WORK", "WORK", ""},
        {u"PHOTO", u"TYPE=TIFF;VALUE=INLINE", "", "TIFF"},
        {u"PHOTO", u"PNG", "PNG", ""},
        // A property that declares no kinds keeps every one.
        {u"ADR", u"POSTAL;HOME", "POSTAL HOME", ""},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        expectKinds(*phone, cases);
        // The kinds that go together are each kinds that the phone takes.
        expectDeclared(*phone, std::array{AskedProperty{u"TEL", u"HOME;CELL", true},
                                          AskedProperty{u"TEL", u"FAX", false},
                                          AskedProperty{u"PHOTO", u"VALUE=URI", false}});
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, KindsKeptTest, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

/// A phone that writes the names of the properties that it keeps in small letters, which a vObject
/// reads as the same names.
const QByteArray kSmallLetters11 = contactsDevInf11("KV-500", "IMEI:350000000000007", R"(
<PropName>N</PropName>
<PropName>nickname</PropName>
<PropName>x-spouse</PropName>
)");

const QByteArray kSmallLetters12 = contactsDevInf12("IMEI:350000000000007", R"(
<Property><PropName>N</PropName></Property>
<Property><PropName>nickname</PropName></Property>
<Property><PropName>x-spouse</PropName></Property>
)");

class SmallLettersTest : public ::testing::TestWithParam<DevInfDialect>
{
};

TEST_P(SmallLettersTest, APropertyDeclaredInSmallLettersIsKept)
{
    const DevInfDialect& dialect = GetParam();
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(dialect.version == kDevInf11 ? kSmallLetters11 : kSmallLetters12,
                           dialect.version, dialect.wbxml, handler, loaded));

    const AskedProperty cases[] = {
        {u"X-SPOUSE", nullptr, true},   {u"x-Spouse", nullptr, true}, {u"NICKNAME", nullptr, true},
        {u"X-MANAGER", nullptr, false}, {u"ROLE", nullptr, false},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        expectDeclared(*phone, cases);
        EXPECT_TRUE(phone->IsPropertyListed(u"X-SPOUSE"_qs, 0x2));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, SmallLettersTest, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

/// The older form of the flat list, which names each kind of a property as a parameter of its
/// own, and every extension property by a wildcard.
const QByteArray kKindsAsParameters11 = contactsDevInf11("KV-600", "IMEI:350000000000006", R"(
<PropName>N</PropName>
<PropName>TEL</PropName><ParamName>HOME</ParamName><ParamName>CELL</ParamName>
<ParamName>X-KAVREL-RADIO</ParamName>
<PropName>EMAIL</PropName><ParamName>HOME</ParamName><ParamName>INTERNET</ParamName>
<PropName>ADR</PropName><ParamName>HOME</ParamName><ParamName>WORK</ParamName>
<PropName>PHOTO</PropName><ParamName>TYPE</ParamName><ParamName>VALUE</ParamName>
<PropName>X-*</PropName>
)");

TEST_P(DevInf11Test, KindsNamedAsParametersAreTheKindsThatThePhoneKeeps)
{
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(kKindsAsParameters11, kDevInf11, GetParam().wbxml, handler, loaded));

    const AskedKinds cases[] = {
        {u"TEL", u"HOME;CELL", nullptr, ""},
        {u"TEL", u"X-KAVREL-RADIO", nullptr, ""},
        {u"TEL", u"X-MMS", nullptr, "X-MMS"},
        {u"TEL", u"TYPE=PAGER,HOME", nullptr, "PAGER"},
        {u"EMAIL", u"TYPE=OTHER", nullptr, "OTHER"},
        {u"ADR", u"POSTAL;HOME", nullptr, "POSTAL"},
        // A picture that names TYPE without its values keeps every kind.
        {u"PHOTO", u"TYPE=TIFF", nullptr, ""},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        expectKinds(*phone, cases);
        // The wildcard declares every extension property.
        expectDeclared(*phone, std::array{AskedProperty{u"X-KAVREL-UNKNOWN", nullptr, true},
                                          AskedProperty{u"ROLE", nullptr, false}});
    }
}

/// SyncEvolution's device information as it sends it in its first message, in each dialect:
/// its stores prefer vCard 3.0 and iCalendar 2.0, take vCard 2.1 and vCalendar 1.0 too, and
/// declare a capability of each version.
struct SyncEvolutionDeclaration
{
    const char* name;
    std::int16_t version;
    const char* file;
    bool wbxml;
};

class VCard30StoreTest : public ::testing::TestWithParam<SyncEvolutionDeclaration>
{
};

TEST_P(VCard30StoreTest, IsReadByTheVCard21CapabilityThatThePcSpeaks)
{
    const SyncEvolutionDeclaration& declaration = GetParam();
    auto read = readDevInf(dataFile(declaration.file), declaration.wbxml);
    ASSERT_GE(read->result, 0);
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(applyAndReload(*read, declaration.version, handler, loaded));

    const AskedKinds cases[] = {
        {u"TEL", u"TYPE=CAR", nullptr, ""},
        {u"TEL", u"HOME;X-MMS", nullptr, "X-MMS"},
        {u"EMAIL", u"TYPE=OTHER", nullptr, "OTHER"},
        {u"ADR", u"POSTAL;HOME", nullptr, "POSTAL"},
    };
    for (const CSyncMLSetupHandler* peer : {&handler, &loaded}) {
        EXPECT_TRUE(peer->DeclaresProperties(0x2));
        EXPECT_TRUE(peer->DeclaresProperties(0x11));
        expectKinds(*peer, cases);
        // It declares X-*, so every extension property.
        expectDeclared(*peer, std::array{AskedProperty{u"ROLE", nullptr, true},
                                         AskedProperty{u"X-KAVREL-UNKNOWN", nullptr, true}});
    }
    if (declaration.version != kDevInf12)
        return;
    const CDataStore* contacts = handler.FindDataStoreByType(0x2);
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->Name, u"./contacts"_qs);
    EXPECT_EQ(handler.GetSetup().GetClientDataStoreSyncModes(kContactStore), 0x7F);
    // The capability of vCard 3.0, which alone names PRODID, is passed over.
    for (int i = 0; i < contacts->Properties->GetSize(); ++i)
        EXPECT_NE(contacts->Properties->GetAt<CPropSupport>(i)->PropertyName, u"PRODID"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, VCard30StoreTest,
    ::testing::Values(
        SyncEvolutionDeclaration{"SyncML11Xml", kDevInf11, "syncevolution-devinf11.xml", false},
        SyncEvolutionDeclaration{"SyncML11Wbxml", kDevInf11, "syncevolution-devinf11.wbxml", true},
        SyncEvolutionDeclaration{"SyncML12Xml", kDevInf12, "syncevolution-devinf12.xml", false},
        SyncEvolutionDeclaration{"SyncML12Wbxml", kDevInf12, "syncevolution-devinf12.wbxml", true}),
    [](const auto& info) { return std::string(info.param.name); });

/// A calendar property with its parameters and value, and what the phone leaves out of it: its
/// parameters, its kinds and its values, each parted by blanks.
struct AskedOfAnEntry
{
    const char16_t* name;
    const char16_t* parameters;
    const char16_t* value;
    const char* parametersLeftOut;
    const char* kindsLeftOut;
    const char* valuesLeftOut;
};

constexpr std::uint16_t kCalendarTypes = 0x11;

void expectLeftOfEntries(const CSyncMLSetupHandler& phone, std::span<const AskedOfAnEntry> cases)
{
    for (const auto& [name, parameters, value, leftParameters, leftKinds, leftValues] : cases) {
        const QString property = QString::fromUtf16(name);
        const QString given = QString::fromUtf16(parameters);
        const std::string asked = property.toStdString() + ';' + given.toStdString() + ':'
                                  + QString::fromUtf16(value).toStdString();
        EXPECT_EQ(phone.ParametersLeftOut(property, given, kCalendarTypes).join(u' ').toStdString(),
                  leftParameters)
            << asked;
        EXPECT_EQ(phone.KindsKept(property, given, kCalendarTypes).leftOut.join(u' ').toStdString(),
                  leftKinds)
            << asked;
        EXPECT_EQ(phone.ValuesKept(property, QString::fromUtf16(value), kCalendarTypes)
                      .leftOut.join(u' ')
                      .toStdString(),
                  leftValues)
            << asked;
    }
}

/// A phone's calendar that declares the parameters that it reads of some properties, with the
/// values that it keeps of some of them, and the values that it keeps of others.
const QByteArray kCalendarDeclared11 =
    devInf11Of("./Calendar", "text/x-vcalendar", "KV-500", "IMEI:350000000000007", R"(
<PropName>SUMMARY</PropName><ParamName>ENCODING</ParamName><ParamName>CHARSET</ParamName>
<PropName>LOCATION</PropName>
<PropName>DTSTART</PropName><ParamName>VALUE</ParamName><ValEnum>DATE-TIME</ValEnum>
<ParamName>TZID</ParamName>
<PropName>AALARM</PropName><ParamName>TYPE</ParamName><ValEnum>PCM</ValEnum><ValEnum>WAVE</ValEnum>
<PropName>ATTENDEE</PropName><ParamName>ROLE</ParamName><ValEnum>ORGANIZER</ValEnum>
<ValEnum>ATTENDEE</ValEnum><ParamName>STATUS</ParamName><ValEnum>ACCEPTED</ValEnum>
<ValEnum>NEEDS ACTION</ValEnum>
<PropName>STATUS</PropName><ValEnum>NEEDS ACTION</ValEnum><ValEnum>COMPLETED</ValEnum>
<PropName>CLASS</PropName><ValEnum>PUBLIC</ValEnum><ValEnum>PRIVATE</ValEnum>
<PropName>CATEGORIES</PropName><ValEnum>MEETING</ValEnum><ValEnum>PHONE CALL</ValEnum>
)");

const QByteArray kCalendarDeclared12 =
    devInf12Of("./Calendar", "text/x-vcalendar", "IMEI:350000000000007", R"(
<Property><PropName>SUMMARY</PropName><PropParam><ParamName>ENCODING</ParamName></PropParam>
<PropParam><ParamName>CHARSET</ParamName></PropParam></Property>
<Property><PropName>LOCATION</PropName></Property>
<Property><PropName>DTSTART</PropName>
<PropParam><ParamName>VALUE</ParamName><ValEnum>DATE-TIME</ValEnum></PropParam>
<PropParam><ParamName>TZID</ParamName></PropParam></Property>
<Property><PropName>AALARM</PropName>
<PropParam><ParamName>TYPE</ParamName><ValEnum>PCM</ValEnum><ValEnum>WAVE</ValEnum></PropParam>
</Property>
<Property><PropName>ATTENDEE</PropName>
<PropParam><ParamName>ROLE</ParamName><ValEnum>ORGANIZER</ValEnum><ValEnum>ATTENDEE</ValEnum>
</PropParam><PropParam><ParamName>STATUS</ParamName><ValEnum>ACCEPTED</ValEnum>
<ValEnum>NEEDS ACTION</ValEnum></PropParam></Property>
<Property><PropName>STATUS</PropName><ValEnum>NEEDS ACTION</ValEnum><ValEnum>COMPLETED</ValEnum>
</Property>
<Property><PropName>CLASS</PropName><ValEnum>PUBLIC</ValEnum><ValEnum>PRIVATE</ValEnum></Property>
<Property><PropName>CATEGORIES</PropName><ValEnum>MEETING</ValEnum><ValEnum>PHONE CALL</ValEnum>
</Property>
)");

class CalendarDeclarationTest : public ::testing::TestWithParam<DevInfDialect>
{
};

TEST_P(CalendarDeclarationTest, TheParametersAndValuesThatThePhoneDoesNotDeclareAreLeftOut)
{
    const DevInfDialect& dialect = GetParam();
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(dialect.version == kDevInf11 ? kCalendarDeclared11 : kCalendarDeclared12,
                           dialect.version, dialect.wbxml, handler, loaded));

    const AskedOfAnEntry cases[] = {
        // A parameter that the property does not name, and a value that it does not list.
        {u"SUMMARY", u"LANGUAGE=de", u"Lunch", "LANGUAGE", "", ""},
        {u"SUMMARY", u"ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8", u"Lunch", "", "", ""},
        {u"SUMMARY", u"TYPE=WORK", u"Lunch", "TYPE", "", ""},
        {u"DTSTART", u"VALUE=DATE", u"20270310", "VALUE=DATE", "", ""},
        {u"DTSTART", u"VALUE=DATE-TIME;TZID=Europe/Berlin", u"20270310T090000", "", "", ""},
        {u"DTSTART", u"X-KAVREL-ZONE=1", u"20270310T090000", "X-KAVREL-ZONE", "", ""},
        {u"ATTENDEE", u"ROLE=CHAIR;STATUS=needs-action;EXPECT=REQUIRE", u"Ann", "ROLE=CHAIR EXPECT",
         "", ""},
        {u"ATTENDEE", u"ROLE=ATTENDEE;STATUS=ACCEPTED", u"Ann", "", "", ""},
        // The kinds of TYPE are the kinds that the phone keeps.
        {u"AALARM", u"TYPE=AIFF", u"20270310T083000", "", "AIFF", ""},
        {u"AALARM", u"PCM", u"20270310T083000", "", "", ""},
        // A property that names no parameter keeps every one.
        {u"LOCATION", u"LANGUAGE=de", u"Raum 4", "", "", ""},
        // The values that the phone keeps of the property, the hyphen taken for the blank.
        {u"STATUS", u"", u"CONFIRMED", "", "", "CONFIRMED"},
        {u"STATUS", u"", u"needs-action", "", "", ""},
        {u"CLASS", u"", u"CONFIDENTIAL", "", "", "CONFIDENTIAL"},
        {u"CATEGORIES", u"", u"MEETING;Holiday", "", "", "Holiday"},
        {u"CATEGORIES", u"", u"Phone call,Travel", "", "", "Travel"},
        {u"SUMMARY", u"", u"Lunch; Ann", "", "", ""},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded})
        expectLeftOfEntries(*phone, cases);
}

INSTANTIATE_TEST_SUITE_P(Dialects, CalendarDeclarationTest, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

/// The setup as a profile keeps it that was saved before the phone's parameters were recorded
/// one by one: the masks of the declaration, and no record of what it declares of a property.
void forgetRecords(CSyncMLSetupHandler& handler)
{
    CBaseSetupArray* types = handler.GetDataTypes();
    for (int i = 0; types && i < types->GetSize(); ++i) {
        if (auto* type = types->GetAt<CDataType11>(i); type && type->MiscProperties)
            type->MiscProperties->DeleteAll();
    }
}

class MasksAloneTest : public ::testing::TestWithParam<DevInfDialect>
{
};

TEST_P(MasksAloneTest, AnAttendeesAndAnAlarmsParametersAreLeftOutAsTheMaskSays)
{
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(kCalendarDeclared11, kDevInf11, GetParam().wbxml, handler, loaded));
    forgetRecords(handler);
    forgetRecords(loaded);

    const AskedOfAnEntry cases[] = {
        // The attendee's mask holds its ROLE and STATUS, which say nothing of their values.
        {u"ATTENDEE", u"ROLE=CHAIR;STATUS=ACCEPTED;RSVP=YES;EXPECT=REQUIRE", u"Ann", "RSVP EXPECT",
         "", ""},
        {u"ATTENDEE", u"ROLE=ATTENDEE", u"Ann", "", "", ""},
        // The alarm's holds the kinds of its sound.
        {u"AALARM", u"TYPE=AIFF", u"20270310T083000", "", "AIFF", ""},
        {u"AALARM", u"WAVE", u"20270310T083000", "", "", ""},
        // A property that the masks have no parameters for keeps every one.
        {u"SUMMARY", u"LANGUAGE=de", u"Lunch", "", "", ""},
    };
    const AskedProperty taken[] = {
        {u"ATTENDEE", u"ROLE", true},
        {u"ATTENDEE", u"ROLE;RSVP", false},
        {u"AALARM", u"PCM", true},
        {u"AALARM", u"AIFF", false},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        expectLeftOfEntries(*phone, cases);
        for (const auto& [name, parameters, expected] : taken) {
            const QString given = QString::fromUtf16(parameters);
            EXPECT_EQ(phone->IsPropertyDeclared(QString::fromUtf16(name), &given, kCalendarTypes),
                      expected)
                << given.toStdString();
        }
    }
}

TEST_P(MasksAloneTest, APhoneThatDeclaresNoParametersOfTheAttendeeKeepsThemAll)
{
    // Its alarm's kinds fill the calendar's one parameter mask, and the attendee's share is empty.
    const QByteArray declared =
        devInf11Of("./Calendar", "text/x-vcalendar", "KV-500", "IMEI:350000000000007", R"(
<PropName>AALARM</PropName><ParamName>TYPE</ParamName><ValEnum>PCM</ValEnum>
<PropName>ATTENDEE</PropName>
)");
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(
        readApplyAndReload(declared, kDevInf11, GetParam().wbxml, handler, loaded));
    forgetRecords(loaded);

    const QString rsvp = u"RSVP"_qs;
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        EXPECT_TRUE(
            phone->ParametersLeftOut(u"ATTENDEE"_qs, u"RSVP=YES"_qs, kCalendarTypes).isEmpty());
        EXPECT_TRUE(phone->IsPropertyDeclared(u"ATTENDEE"_qs, &rsvp, kCalendarTypes));
        EXPECT_EQ(phone->KindsKept(u"AALARM"_qs, u"TYPE=WAVE"_qs, kCalendarTypes).leftOut,
                  QStringList{u"WAVE"_qs});
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, MasksAloneTest,
                         ::testing::Values(DevInfDialect{"SyncML11Xml", kDevInf11, false},
                                           DevInfDialect{"SyncML11Wbxml", kDevInf11, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SyncEvolutionCalendarTest : public ::testing::TestWithParam<SyncEvolutionDeclaration>
{
};

TEST_P(SyncEvolutionCalendarTest, IsReadForTheParametersAndValuesOfEachProperty)
{
    const SyncEvolutionDeclaration& declaration = GetParam();
    auto read = readDevInf(dataFile(declaration.file), declaration.wbxml);
    ASSERT_GE(read->result, 0);
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(applyAndReload(*read, declaration.version, handler, loaded));

    // Its vCalendar names an attendee's role and status with their values, and the zone of a
    // detached exception; it names no parameter of a start and no values of a status.
    const AskedOfAnEntry cases[] = {
        {u"ATTENDEE", u"ROLE=ATTENDEE;STATUS=CONFIRMED;EXPECT=REQUIRE", u"Ann",
         "ROLE=ATTENDEE STATUS=CONFIRMED EXPECT", "", ""},
        {u"ATTENDEE", u"ROLE=ORGANIZER;STATUS=NEEDS ACTION", u"Ann", "", "", ""},
        {u"DTSTART", u"VALUE=DATE", u"20270310", "", "", ""},
        {u"X-SYNCEVOLUTION-EXDATE-DETACHED", u"TZID=Europe/Berlin;VALUE=DATE", u"20270310", "VALUE",
         "", ""},
        {u"STATUS", u"", u"CONFIRMED", "", "", ""},
    };
    for (const CSyncMLSetupHandler* peer : {&handler, &loaded})
        expectLeftOfEntries(*peer, cases);
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, SyncEvolutionCalendarTest,
    ::testing::Values(
        SyncEvolutionDeclaration{"SyncML11Xml", kDevInf11, "syncevolution-devinf11.xml", false},
        SyncEvolutionDeclaration{"SyncML11Wbxml", kDevInf11, "syncevolution-devinf11.wbxml", true},
        SyncEvolutionDeclaration{"SyncML12Xml", kDevInf12, "syncevolution-devinf12.xml", false},
        SyncEvolutionDeclaration{"SyncML12Wbxml", kDevInf12, "syncevolution-devinf12.wbxml", true}),
    [](const auto& info) { return std::string(info.param.name); });

/// One question of the phone side: does the phone take this property (with this parameter)?
struct Declared
{
    std::int16_t version;
    std::uint16_t storeMask;
    const char16_t* name;
    const char16_t* parameter;
    bool expected;
};

class PropertyDeclaredTest : public ::testing::TestWithParam<Declared>
{
};

TEST_P(PropertyDeclaredTest, AsTheDeviceInformationSays)
{
    const Declared& c = GetParam();
    const bool v12 = c.version == kDevInf12;
    auto read = readDevInf(dataFile(v12 ? "devinf12.xml" : "devinf11.xml"), false);
    ASSERT_GE(read->result, 0);
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(c.version);
    ASSERT_EQ(handler.ApplyDevInf(&read->device), 0);

    const QString parameter = c.parameter ? QString::fromUtf16(c.parameter) : QString();
    EXPECT_EQ(handler.IsPropertyDeclared(QString::fromUtf16(c.name),
                                         c.parameter ? &parameter : nullptr, c.storeMask),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyDeclaredTest,
    ::testing::Values(
        // DevInf 1.2: the store's own capability of its preferred version.
        Declared{kDevInf12, 0x2, u"TEL", nullptr, true},
        Declared{kDevInf12, 0x2, u"TEL", u"WORK", true},
        Declared{kDevInf12, 0x2, u"TEL", u"CELL", false},
        Declared{kDevInf12, 0x2, u"N", nullptr, true},
        Declared{kDevInf12, 0x2, u"EMAIL", nullptr, false},
        Declared{kDevInf12, 0x2, u"X-NICKNAME", nullptr, true},
        Declared{kDevInf12, 0x2, u"X-OTHER", nullptr, false},
        Declared{kDevInf12, 0x40, u"BODY", nullptr, true},
        // A store that declares no properties, and a type without a store, take everything.
        Declared{kDevInf12, 0x80, u"X-OTHER", nullptr, true},
        Declared{kDevInf12, 0x20, u"URL", nullptr, true},
        // DevInf 1.1: the masks of the settings and the content types' extensions.
        Declared{kDevInf11, 0x2, u"TEL", u"CELL", true},
        Declared{kDevInf11, 0x2, u"TEL", u"WORK", false},
        Declared{kDevInf11, 0x2, u"EMAIL", nullptr, false},
        Declared{kDevInf11, 0x2, u"X-NICKNAME", nullptr, true},
        Declared{kDevInf11, 0x2, u"X-OTHER", nullptr, false},
        Declared{kDevInf11, 0x11, u"DTSTART", nullptr, true},
        Declared{kDevInf11, 0x11, u"DTEND", nullptr, false},
        Declared{kDevInf11, 0x11, u"X-VELO-TODOLIST", nullptr, true},
        Declared{kDevInf11, 0x40, u"BODY", nullptr, true}));

/// A phone that keeps a picture as its bytes and names the kinds of value that it takes of it.
const QByteArray kPictureAsBytes = contactsDevInf12("IMEI:350000000000003", R"(
<Property><PropName>PHOTO</PropName>
<PropParam><ParamName>TYPE</ParamName><ValEnum>JPEG</ValEnum></PropParam>
<PropParam><ParamName>VALUE</ParamName><ValEnum>INLINE</ValEnum><ValEnum>BINARY</ValEnum></PropParam>
</Property>
<Property><PropName>TEL</PropName></Property>
)");

TEST(ValueKindsDeclaredTest, APictureByItsAddressIsNotTakenByAPhoneThatKeepsItsBytes)
{
    auto read = readDevInf(kPictureAsBytes, false);
    ASSERT_GE(read->result, 0);
    CSyncMLSetupHandler handler;
    CSyncMLSetupHandler loaded;
    ASSERT_NO_FATAL_FAILURE(applyAndReload(*read, kDevInf12, handler, loaded));

    const AskedProperty cases[] = {
        {u"PHOTO", nullptr, true},
        {u"PHOTO", u"JPEG", true},
        {u"PHOTO", u"VALUE=INLINE", true},
        {u"PHOTO", u"JPEG;VALUE=binary", true},
        {u"PHOTO", u"VALUE=URI", false},
        {u"PHOTO", u"TYPE=JPEG;VALUE=url", false},
        // A property that names no kinds of value takes any.
        {u"TEL", u"VALUE=URI", true},
    };
    for (const CSyncMLSetupHandler* phone : {&handler, &loaded}) {
        expectDeclared(*phone, cases);
    }
}

TEST(NothingDeclaredTest, APhoneThatDeclaredNothingTakesEverything)
{
    for (const std::int16_t version : {kDevInf11, kDevInf12}) {
        CSyncMLSetupHandler handler;
        handler.SetDevInfVersion(version);
        for (const char16_t* name : {u"TEL", u"X-NICKNAME"})
            EXPECT_TRUE(handler.IsPropertyDeclared(QString::fromUtf16(name), nullptr, 0x2))
                << version << ' ' << QString::fromUtf16(name).toStdString();
    }
}

TEST(DevInfApplyTest, SavedWithTheProfileAndReadBackEqual)
{
    for (const auto& [file, version] :
         {std::pair{"devinf12.xml", kDevInf12}, std::pair{"devinf11.xml", kDevInf11}}) {
        auto read = readDevInf(dataFile(file), false);
        CSyncMLSetupHandler handler;
        handler.SetDevInfVersion(version);
        handler.ApplyDevInf(&read->device);

        auto stream = platform::createMemoryStream();
        ASSERT_GE(handler.Save(stream.get()), 0) << file;
        CSyncMLSetupHandler loaded;
        ASSERT_GE(loaded.Load(stream.get()), 0) << file;

        QString saved, reloaded;
        handler.Dump(&saved, true);
        loaded.Dump(&reloaded, true);
        EXPECT_EQ(saved, reloaded) << file;
        EXPECT_EQ(loaded.GetSetup().GetAccessor()->GetCalendarExtensionFlags(),
                  handler.GetSetup().GetAccessor()->GetCalendarExtensionFlags());
    }
}

TEST(SyncMLSetupTest, SettersMarkOnlyChanges)
{
    CSyncMLSetup setup;
    CSyncMLSetupAccessor& fields = *setup.GetAccessor();
    fields.SetVCardProperties(0x41);
    fields.SetNextNonce(u"abc"_qs);
    setup.ClearModified();

    fields.AddVCardProperties(0x40);
    fields.SetNextNonce(u"abc"_qs);
    fields.SetMaxDataTypeSize(kEmailStore, 0);
    setup.SetClientDataStoreSyncModes(5, 0x3);
    EXPECT_FALSE(setup.IsModified());
    EXPECT_EQ(setup.GetClientDataStoreSyncModes(5), 0);

    EXPECT_FALSE(fields.SetNextNonce(QString(128, u'n')));
    EXPECT_EQ(fields.GetNextNonce(), u"abc"_qs);
    fields.AddVCardProperties(0x2);
    EXPECT_TRUE(setup.IsModified());
    EXPECT_EQ(setup.block().vCardProperties, 0x43u);
}

TEST(CommonDSSetupTest, Dump)
{
    struct Case
    {
        std::uint32_t flags;
        const char* line;
    };
    const Case cases[] = {
        {0x0, "StoreFlags           : 0x0000\n"},
        {0x21, "StoreFlags           : 0x0021 (Remove Note CR/LFs, Replace Unicode Formatting)\n"},
        {0x41, "StoreFlags           : 0x0041 (Remove Note CR/LFs, Unknown)\n"},
        {0x10000, "StoreFlags           : 0x10000 (Unknown)\n"},
    };
    for (const Case& c : cases) {
        CCommonDSSetup setup;
        setup.SetStoreFlags(c.flags);
        QString dump;
        EXPECT_EQ(setup.Dump(&dump, false), 0);
        EXPECT_TRUE(dump.contains(QString::fromLatin1(c.line))) << dump.toStdString();
        EXPECT_TRUE(dump.contains(u"cbSize               : 1032 bytes\n"_qs));
        EXPECT_TRUE(dump.contains(u"DataStore            :\n"_qs)) << dump.toStdString();
    }
    CCommonDSSetup setup;
    EXPECT_EQ(setup.Dump(nullptr, true), 1);
}

} // namespace
