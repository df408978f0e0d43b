// The configuration server's values over a model's record, its report, and the list of models.

#include "quenlo2/devices/capabilityupdate.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/devices/supporteddevices.h"

#include "support/phone/virtualphone.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

/// Values by key, the same for every phone.
class TableSource : public ICapabilitySource
{
public:
    QString Value(const QString&, const QString&, const QString& key) override
    {
        // A key that is not in the table gives an empty string, so a test names just the values
        // that it is about, and the record has to cope with the rest being absent.
        return values.value(key);
    }
    QString ObjectVersion(const QString& object, const QString&) override
    {
        // Bookmarks alone have a version here; other objects get an empty one.
        return object == u"Bookmarks" ? bookmarksVersion : QString();
    }
    int TransportType(const QString&) override { return kTransportWbxml12; }

    QMap<QString, QString> values;
    QString bookmarksVersion;
};

/// The record of "KV-1" in `list` after an update with `values`.
CDeviceDetails updated(int list, const QMap<QString, QString>& values,
                       const SupportedDeviceRecord& base = {}, const QString& bookmarks = {})
{
    // The support object lives as long as this call, which is why the function returns the record
    // by value and not a pointer into it.
    CDeviceSupport support;
    SupportedDeviceRecord record = base;
    // List and type are set after the copy of `base`, so whatever a test put there for these two
    // is overwritten.
    record.deviceList = std::int16_t(list);
    record.deviceType = QStringLiteral("KV-1");
    support.AddDevice(std::make_unique<CDeviceDetails>(record));
    TableSource source;
    source.values = values;
    source.bookmarksVersion = bookmarks;
    // Starts at 0 so that the check below can tell whether the update wrote it: the source's
    // transport type is reported for the OMA DS list, while for another list the variable stays 0.
    int transportType = 0;
    UpdateCapabilitiesFrom(source, support, list, QStringLiteral("KV-1"), {}, &transportType, 3);
    EXPECT_EQ(transportType, list == kOmaDsList ? kTransportWbxml12 : 0);
    // Looks the model up as "kv-1" although it was added as "KV-1", so each test that uses this
    // helper also relies on the lookup ignoring case. The pointer is not tested first: the update
    // must have reached the model, or there is nothing to dereference.
    return *support.FindSupported(QStringLiteral("kv-1"), {}, list);
}

} // namespace

// A value that is no date leaves the record's own start time in place. The seven digits of
// "1980101" are taken as 1980, 1, 01 and stored as "19800101"; "20091301" has a month 13 and is
// refused, and so is an empty value.
TEST(CapabilityUpdate, TheMinimumStartTimeIsTakenWhenItIsADate)
{
    const struct
    {
        const char* value;
        const char* stored;
    } cases[] = {
        {"1980101T000000", "19800101T000000"},
        {"20091301T000000", "built in"},
        {"20090101T000000", "20090101T000000"},
        {"", "built in"},
    };
    SupportedDeviceRecord base;
    // A text that no date could produce, so a kept value cannot be mistaken for a stored one.
    base.minimumStartTime = QStringLiteral("built in");
    for (const auto& test : cases) {
        const CDeviceDetails record = updated(
            kOmaDsList, {{u"Harvane_MinStartTime"_qs, QString::fromLatin1(test.value)}}, base);
        EXPECT_EQ(record.minimumStartTime, QString::fromLatin1(test.stored)) << test.value;
    }
}

TEST(CapabilityUpdate, ListsOfNumbersSetTheirBits)
{
    // These numbers are not plain bit positions: "1, 3" comes out as 0x9, bits 0 and 3, where
    // counting positions from one would give 0x5 and from zero 0xA. The blank after the comma does
    // no harm.
    EXPECT_EQ(updated(kOmaDsList, {{u"Harvane_FolderMask"_qs, u"1, 3"_qs}}).folderMask, 0x9u);
    SupportedDeviceRecord base;
    // The options are added to those of the record: 11 sets 0x800 and 12 sets 0x1000, which
    // together with the 0x1 already there make 0x1801.
    base.dataOptions = 0x1;
    EXPECT_EQ(
        updated(kProprietaryList, {{u"Harvane_DataOptions"_qs, u"11,12"_qs}}, base).dataOptions,
        0x1801);
    // Sync modes are written as digits without commas, and they replace the record's higher bits
    // instead of adding to them. From 0x7F the low bits 0x7 remain in each result; "34" leaves
    // 0x28 above them, giving 0x2F, and "56" leaves 0x50, giving 0x57.
    base.supportedSyncModes = 0x7F;
    EXPECT_EQ(updated(kOmaDsList, {{u"Harvane_SupportedSynchModes"_qs, u"12"_qs}}, base)
                  .supportedSyncModes,
              0x7);
    EXPECT_EQ(updated(kOmaDsList, {{u"Harvane_SupportedSynchModes"_qs, u"34"_qs}}, base)
                  .supportedSyncModes,
              0x2F);
    EXPECT_EQ(updated(kOmaDsList, {{u"Harvane_SupportedSyncModes"_qs, u"56"_qs}}, base)
                  .supportedSyncModes,
              0x57)
        << "the second spelling is read when the first is missing";
}

// Numbers are read like `strtol` with a 32-bit long, then cut to their low 16 bits. 99999999999
// stops at 2147483647, whose low half 0xFFFF is -1; its negative stops at the smallest long, whose
// low half is 0; 70000 - 65536 leaves 4464. A 64-bit long would not stop there and would give
// -6145 for the first.
TEST(CapabilityUpdate, NumbersAreReadAsACLibraryReadsALongAndKeptIn16Bits)
{
    const struct
    {
        const char16_t* text;
        std::int16_t limit;
    } cases[] = {
        {u"40", 40},          {u" 12abc", 12},      {u"-3", -3},      {u"abc", 0},
        {u"99999999999", -1}, {u"-99999999999", 0}, {u"70000", 4464}, {u"+2147483647", -1},
    };
    for (const auto& test : cases) {
        // The limit is a signed 16-bit field, which is why the expected values can be negative.
        const CDeviceDetails record =
            updated(kProprietaryList, {{u"Harvane_MaxNames"_qs, QString::fromUtf16(test.text)}});
        EXPECT_EQ(record.limit(Limit::MaxNames), test.limit)
            << QString::fromUtf16(test.text).toStdString();
    }
}

// A server that switches off each type would leave a phone with nothing to synchronise, so an
// empty mask is ignored and the record's own 0xFF stays.
TEST(CapabilityUpdate, DataTypesAreReplacedOnlyByAMaskThatIsNotEmpty)
{
    SupportedDeviceRecord base;
    base.supportedDataTypes = 0xFF;
    QMap<QString, QString> none;
    for (const char16_t* key :
         {u"Harvane_AptSupported", u"Harvane_EveSupported", u"Harvane_AnnSupported",
          u"Harvane_TodoSupported", u"Harvane_ConSupported", u"Harvane_NoteSupported",
          u"Harvane_EmailSupported", u"Harvane_BkMkSupported"})
        none.insert(QString::fromUtf16(key), u"0"_qs);
    EXPECT_EQ(updated(kOmaDsList, none, base).supportedDataTypes, 0xFF);
    // Replaces the "0" stored under this key above, as a map holds one value for a key. One type
    // that is on is enough for the whole mask to be replaced, so the other types of 0xFF
    // disappear.
    none.insert(u"Harvane_ConSupported"_qs, u"1"_qs);
    // "yes" does not count as on, so mail stays out of the expected mask.
    none.insert(u"Harvane_EmailSupported"_qs, u"yes"_qs);
    EXPECT_EQ(updated(kOmaDsList, none, base).supportedDataTypes, kContacts);
}

// A phone that takes mail but names no size gets a maximum of 4096 and a default of 100, since the
// base record used here brings no sizes of its own from the test.
TEST(CapabilityUpdate, AMailPhoneWithoutSizesGetsTheDefaults)
{
    const QMap<QString, QString> values = {{u"Harvane_EmailSupported"_qs, u"1"_qs},
                                           {u"Harvane_FolderMask"_qs, u"2"_qs}};
    const CDeviceDetails record = updated(kOmaDsList, values);
    EXPECT_EQ(record.maxEmailSize, 4096);
    EXPECT_EQ(record.defaultEmailSize, 100);
    QMap<QString, QString> sized = values;
    // Just the leading digits count, so "60kB" is 60. The default of 100 would exceed that maximum
    // and is lowered to it: the smaller of 100 and 60 is 60.
    sized.insert(u"Harvane_EmailMaxSize"_qs, u"60kB"_qs);
    const CDeviceDetails small = updated(kOmaDsList, sized);
    EXPECT_EQ(small.maxEmailSize, 60);
    EXPECT_EQ(small.defaultEmailSize, 60);
}

// Of the versions tried, "0900" counts as old and "1001" and "2000" do not. An old one sets the
// bookmark bit in two masks at once, the one for adds sent as replaces and the one for types
// without delta.
TEST(CapabilityUpdate, AnOldBookmarkVersionMakesBookmarksReplacedAndWhole)
{
    for (const auto& [version, isOld] :
         {std::pair{"0900", true}, {"1001", false}, {"2000", false}}) {
        const CDeviceDetails record = updated(kOmaDsList, {}, {}, QString::fromLatin1(version));
        // Masked with the bookmark bit, so that bits of other types in the same field do not
        // matter to this test.
        EXPECT_EQ(record.addAsReplaceMask & kBookmarks, isOld ? kBookmarks : 0) << version;
        EXPECT_EQ(record.nonDeltaMask & kBookmarks, isOld ? kBookmarks : 0) << version;
    }
}

// One update goes through the different outcomes of a flag: "0" clears an option of the record,
// "1" sets one, a priority mode replaces the earlier mode, and an option that no value names stays
// as it was.
TEST(CapabilityUpdate, FlagsSetAndClearOptions)
{
    SupportedDeviceRecord base;
    base.customClientOptions = kOptionNoTodoRepeats | kOptionTodoPriority3 | kOptionReadGeneration;
    const CDeviceDetails record = updated(kOmaDsList,
                                          {{u"Harvane_DisableTodoRepeats"_qs, u"0"_qs},
                                           {u"Harvane_RSSFeedsSupported"_qs, u"1"_qs},
                                           {u"Harvane_TodoPriorityMode"_qs, u"2"_qs},
                                           {u"Harvane_UseCellVoice"_qs, u"1"_qs},
                                           {u"Harvane_ConAddAsReplace"_qs, u"1"_qs},
                                           {u"Generation"_qs, u"7.2"_qs},
                                           {u"Harvane_UseAnnualEvents"_qs, u"1"_qs}},
                                          base);
    // Priority 3 has to be gone, not merely joined by priority 2, as the modes exclude each other.
    // The read-generation option comes from the base and stays, while "7.2" adds an option of its
    // own.
    EXPECT_EQ(record.customClientOptions, kOptionRssFeeds | kOptionTodoPriority2 | kOptionCellVoice
                                              | kOptionReadGeneration | kOptionGeneration72);
    // The contacts and annual-events values go to fields of their own and must not show up among
    // the client options.
    EXPECT_EQ(record.addAsReplaceMask, kContacts);
    EXPECT_EQ(record.runFlags, kRunAnnualEvents);
    // Mode 7 is none of the known modes, so the priority option of the record is kept instead of
    // being cleared.
    const CDeviceDetails unchanged =
        updated(kOmaDsList, {{u"Harvane_TodoPriorityMode"_qs, u"7"_qs}}, base);
    EXPECT_EQ(unchanged.customClientOptions & kOptionTodoPriority3, kOptionTodoPriority3);
}

// The support object holds KV-2 alone while the update asks for KV-1, so nothing may change.
TEST(CapabilityUpdate, AModelOfAnotherListOrTypeIsLeftAlone)
{
    CDeviceSupport support;
    SupportedDeviceRecord record;
    record.deviceList = kOmaDsList;
    record.deviceType = QStringLiteral("KV-2");
    record.supportedDataTypes = kNotes;
    support.AddDevice(std::make_unique<CDeviceDetails>(record));
    TableSource source;
    source.values = {{u"Harvane_ConSupported"_qs, u"1"_qs}};
    // The place for the transport type may be null when the caller has no use for it.
    UpdateCapabilitiesFrom(source, support, kOmaDsList, QStringLiteral("KV-1"), {}, nullptr, 3);
    // `FindSupported` gives a model once an update has reached it, whereas `FindDevice` below
    // finds the same record without one. Code that needs the server's values has to use the first
    // and be ready for null.
    EXPECT_EQ(support.FindSupported(QStringLiteral("KV-2"), {}, kOmaDsList), nullptr);
    EXPECT_EQ(support.FindDevice(QStringLiteral("KV-2"), {}, kOmaDsList)->supportedDataTypes,
              kNotes);
    // An empty type is no wildcard: it finds nothing, even with one record in the list.
    EXPECT_EQ(support.FindDevice({}, {}, kOmaDsList), nullptr);
    EXPECT_EQ(support.FindDevice(QStringLiteral("KV-2"), {}, 3), nullptr);
}

TEST(CapabilityUpdate, TheConfigurationServerCompletesTheModelOfAVirtualPhone)
{
    // The phone has to stay in scope for the whole test, because the update and the connection
    // value below ask for it by its serial number.
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-500")});
    CDeviceSupport support;
    // Stops here if no model was loaded, as the lookups below would then have nothing to find.
    ASSERT_GT(LoadSupportedDevices(support, SupportedDevicesPath()), 0);
    int transportType = 0;
    EXPECT_EQ(UpdateCapabilities(&support, kOmaDsList, QStringLiteral("KV-500"), phone.serial(),
                                 &transportType),
              0);
    EXPECT_GT(transportType, 0);
    const CDeviceDetails* record = support.FindSupported(QStringLiteral("KV-500"), {}, kOmaDsList);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->folderMask, 0xFu);
    EXPECT_EQ(record->maxEmailSize, 4096);
    EXPECT_EQ(record->bookmarkNestingLevel, 4);
    EXPECT_EQ(record->extendedDataTypes, kFilesAndFolders);
    // A serial number that belongs to no phone gives -1, an attached phone 0 or more, so callers
    // can test the sign.
    EXPECT_EQ(CKavrelHelper().GetDeviceConnectionValue(QStringLiteral("000000000000000")), -1);
    EXPECT_GE(CKavrelHelper().GetDeviceConnectionValue(phone.serial()), 0);
}

// A phone synchronised without SyncML tells the sizes that it holds its texts to, its own
// property over its model's, and they replace those of its record, which the PC cuts to; how
// many fields of a kind it keeps stays as the record says.
TEST(CapabilityUpdate, APhoneWithoutSyncMLGivesItsRecordTheSizesOfItsTexts)
{
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-40")});
    // Has to be set before the update, which is when the phone's sizes are read. The 99 returns
    // below as the text size of contacts.
    phone.set(
        {QStringLiteral("property"), QStringLiteral("ContactTextSize"), QStringLiteral("99")});
    CDeviceSupport support;
    ASSERT_GT(LoadSupportedDevices(support, SupportedDevicesPath()), 0);
    const CDeviceDetails* model = support.FindDevice(QStringLiteral("KV-40"), {}, kProprietaryList);
    ASSERT_TRUE(model);
    // These two limits are copied as plain numbers before the update, since the update may write
    // to the very record that `model` points to.
    const int maxTexts = model->limit(Limit::MaxTexts);
    const int maxNumbers = model->limit(Limit::MaxNumbers);
    EXPECT_EQ(UpdateCapabilities(&support, kProprietaryList, QStringLiteral("KV-40"),
                                 phone.serial(), nullptr),
              0);
    const CDeviceDetails* record =
        support.FindSupported(QStringLiteral("KV-40"), {}, kProprietaryList);
    ASSERT_TRUE(record);
    // The last two rows compare with the numbers saved before the update; the other rows are the
    // sizes that the phone answers.
    const std::pair<Limit, int> sizes[] = {
        {Limit::ConNameSize, 50},    {Limit::ConTextSize, 99},    {Limit::ConNumberSize, 40},
        {Limit::CalTextSize, 160},   {Limit::CalNumberSize, 48},  {Limit::CalLocationSize, 60},
        {Limit::NoteTextSize, 3000}, {Limit::MaxTexts, maxTexts}, {Limit::MaxNumbers, maxNumbers},
    };
    for (const auto& [limit, size] : sizes)
        EXPECT_EQ(record->limit(limit), size) << int(limit);
}

// The record of each model synchronised without SyncML says what a phone of it answers when it
// attaches, so that a partnership made without a phone attached cuts where the phone would; a
// contact has one name field, whatever the phone book holds. The data types that it offers are
// those of its data servers, whatever else the phone keeps, such as bookmarks.
TEST(CapabilityUpdate, TheRecordOfAPhoneWithoutSyncMLAgreesWithWhatThePhoneAnswers)
{
    // The virtual phone is made inside the loop and ends with each pass, so the two models are not
    // attached at the same time.
    for (const QString& model : {QStringLiteral("KV-40"), QStringLiteral("KV-10")}) {
        SCOPED_TRACE(model.toStdString());
        const support::VirtualPhone phone({QStringLiteral("--model"), model});
        CDeviceSupport support;
        ASSERT_GT(LoadSupportedDevices(support, SupportedDevicesPath()), 0);
        const CDeviceDetails* record = support.FindDevice(model, {}, kProprietaryList);
        ASSERT_TRUE(record);
        // A copy of the whole array, not a reference: `record` is read again after the update, and
        // through a reference the limits would be compared with themselves.
        const auto before = record->limits;
        const std::uint16_t dataTypes = record->supportedDataTypes;
        EXPECT_EQ(record->limit(Limit::MaxNames), 1);
        ASSERT_EQ(UpdateCapabilities(&support, kProprietaryList, model, phone.serial(), nullptr),
                  0);
        // Goes through the limits by index, so a limit added to the enumeration later is compared
        // too as long as `kLimitCount` counts it.
        for (int limit = 0; limit < kLimitCount; ++limit)
            EXPECT_EQ(record->limits[std::size_t(limit)], before[std::size_t(limit)]) << limit;
        EXPECT_EQ(record->supportedDataTypes, dataTypes);
    }
}

// The base names no list at first, and the report then has the proprietary lines and none of OMA
// DS. Lines end in CR and LF, which the expected texts have to include.
TEST(DeviceReport, ListsTheSectionOfTheRecordsKind)
{
    SupportedDeviceRecord base;
    base.deviceType = QStringLiteral("KV-40");
    base.dataOptions = 0;
    CDeviceDetails proprietary(base);
    QString report;
    EXPECT_EQ(proprietary.FormatReport(report), 0);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Device Type : KV-40\r\n")));
    // A mask is written with eight hexadecimal digits and its names in brackets; with no bit set,
    // the brackets and the server-style line stay empty.
    EXPECT_TRUE(report.contains(QStringLiteral("DataOptions     : 0x00000000 ()\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Harvane_DataOptions : \r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Harvane_BookmarkMaxNestLevel : -1\r\n")));
    EXPECT_FALSE(report.contains(QStringLiteral("OMA DS")));

    base.deviceList = kOmaDsList;
    base.folderMask = 0x9;
    base.customClientOptions = kOptionTodoPriority1;
    CDeviceDetails omaDs(base);
    omaDs.FormatReport(report);
    // The opposite of reading the folder mask: 0x9 is written as "1,3", in the form that the
    // server's value has, without a blank.
    EXPECT_TRUE(report.contains(QStringLiteral("Harvane_FolderMask    : 1,3\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral(
        "Harvane_TodoPriorityMode   : 1 (High (1-2), Medium (3-5), Low (6-9))\r\n")));

    // For a list of neither kind the report stops after the feeds line, so no further section
    // follows.
    base.deviceList = 2;
    CDeviceDetails other(base);
    other.FormatReport(report);
    EXPECT_TRUE(report.endsWith(QStringLiteral("Harvane_RSSFeedsSupported : 0\r\n")));
}
