/*
 * Checks the sources behind the device list: the Ketl library's data, the configuration server's
 * answers, the entries built from a virtual phone's connections, and the matching of a model
 * against a supported list. The sources are also tried when they have nothing to give, such as a
 * folder without the library or an unregistered server, and must then answer with empty or
 * negative values.
 */
#include "phone/api/conversions.h"
#include "phone/info/csdconfigurationprovider.h"
#include "phone/info/deviceentries.h"
#include "phone/info/ketlreaders.h"
#include "phone/info/supportedlist.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

using namespace phone;

namespace {

TEST(KetlReaders, GiveWhatTheLibrarySays)
{
    CKetl2InfoReader reader;
    ASSERT_EQ(reader.ReadKetl(wide(platform::suiteFolder() + '/')), 0);
    EXPECT_EQ(fromWide(reader.GetUIManufacturer()), "Kavrel");
    EXPECT_EQ(reader.GetNumberOfPhoneManufacturers(), 1);
    EXPECT_EQ(fromWide(reader.GetFirstPhoneManufacturer()), "Kavrel");
    EXPECT_NE(reader.Ketl_GetVariantID(), 0);

    // Reads without being given a folder and must agree with the newer reader.
    CKetlInfoReader2 older;
    EXPECT_EQ(fromWide(older.GetKetl()), "Kavrel");
    EXPECT_EQ(older.GetVariantID(), reader.Ketl_GetVariantID());
}

TEST(KetlReaders, AFolderWithoutTheLibraryGivesNothing)
{
    for (const QString& folder : {support::scratchPath(), QString("")}) {
        CKetl2InfoReader reader;
        ASSERT_EQ(reader.ReadKetl(nullptr), 0);
        // The reader still holds what the successful read before gave it. A failed read has to
        // drop that, or the old manufacturer would pass for this folder's.
        EXPECT_EQ(reader.ReadKetl(wide(folder)), -2);
        EXPECT_EQ(reader.GetUIManufacturer(), nullptr);
        EXPECT_EQ(reader.GetNumberOfPhoneManufacturers(), 0);
        EXPECT_EQ(reader.Ketl_GetVariantID(), 0);

        CKetlInfoReader2 older(wide(folder));
        EXPECT_EQ(older.GetKetl(), nullptr);
        // The older reader tells an unknown variant as 0xFFFF, the newer one as 0.
        EXPECT_EQ(older.GetVariantID(), 0xFFFF);
    }
}

TEST(ConfServer, ExpandsTheProductIntoItsModels)
{
    const CCSDConfigurationProvider provider;
    // A text of its own shows that a failed expansion leaves the caller's list alone.
    QString list = "untouched";
    EXPECT_FALSE(provider.ExpandSupportedList("*", list));
    EXPECT_EQ(list, "untouched");
    EXPECT_TRUE(provider.ExpandSupportedList("Harvane", list));
    EXPECT_EQ(list, "KV-500;KV-40;KV-10;TK-83;");

    const support::VirtualPhone device({"--name", "Mine", "--model", "TK-83"});
    const CConfServerClient& client = provider.client();
    EXPECT_TRUE(client.IsListedForImei(device.serial(), "TK-83", "Harvane"));
    EXPECT_TRUE(client.IsListedForImei({}, "TK-83", {}));
    EXPECT_FALSE(client.IsListedForImei(device.serial(), "XP-1", "Harvane"));
    EXPECT_EQ(client.ListByName("Mine"), QStringList{"TK-83"});
    // The value belongs to one phone: with the same model but no serial the answer is empty.
    EXPECT_EQ(client.getDeviceValue("TK-83", device.serial(), "Generation"), "3.2");
    EXPECT_EQ(client.getDeviceValue("TK-83", {}, "Generation"), "");
    EXPECT_EQ(client.getValue("WU", "WebUpdateEnabled"), "0");
    EXPECT_EQ(client.getValue("WU", "Unknown"), "");
}

TEST(ConfServer, WithoutAServerEveryAnswerIsEmpty)
{
    const QString key =
        QString::fromStdString("Software\\Classes\\CLSID\\" + kConfServerClass.toString());
    // Without its class key the server cannot be created, so the client stays unusable and its
    // callers get empty answers instead of an error.
    ASSERT_TRUE(platform::Registry::machine().removeKey(key));
    const CCSDConfigurationProvider provider;
    QString list;
    EXPECT_FALSE(provider.client().isUsable());
    EXPECT_FALSE(provider.ExpandSupportedList("Harvane", list));
    EXPECT_EQ(provider.client().getValue("WU", "WebUpdateEnabled"), "");
}

TEST(DeviceEntries, EveryConnectionIsAnEntryAndABluetoothOneIsNamedByTheDevice)
{
    const support::VirtualPhone device({"--name", "Mine", "--model", "KV-40"});
    // Adds a second connection to the phone, which is why two entries with its serial are expected
    // below.
    device.set({"connection", "bluetooth", "on"});
    Result<DeviceManager> manager = DeviceManager::open();
    ASSERT_TRUE(manager);
    EXPECT_EQ(GetDeviceName(*manager, {}), "");
    EXPECT_EQ(GetDeviceName(*manager, "000000000000000"), "");
    const QString name = GetDeviceName(*manager, device.serial());
    EXPECT_FALSE(name.isEmpty());

    std::vector<const DeviceEntry*> mine;
    const std::vector<DeviceEntry> entries = BuildDeviceList(*manager, CCSDConfigurationProvider());
    for (const DeviceEntry& entry : entries)
        if (entry.serial == device.serial())
            mine.push_back(&entry);
    ASSERT_EQ(mine.size(), 2u);
    for (const DeviceEntry* entry : mine) {
        EXPECT_EQ(entry->model, "KV-40");
        EXPECT_EQ(entry->displayName, "Mine");
        if (entry->mediaKind == MediaKind::Bluetooth)
            EXPECT_EQ(entry->deviceName, name);
        else
            EXPECT_EQ(entry->deviceName, entry->connectionName);
    }
    EXPECT_EQ(CountSupportedDevices(entries, "KV-40"), 1) << "two connections, one phone";
}

TEST(SupportedList, MatchesExactlyOrUpToAStar)
{
    // Entries are separated by a semicolon, comma or bar, and empty ones are skipped. A star needs
    // at least one character in its place: AB-1* takes AB-123, but AB-123* does not. A list that
    // is just a star takes even the empty model, while "*;" does not, and a null model matches
    // nothing. Case counts.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"AB-123", "AB-1*;AB-20", true},
        {"AB-20", "AB-1*,,AB-20|", true},
        {"AB-200", "AB-1*;AB-20", false},
        {"AB-2", "AB-1*;AB-20", false},
        {"ab-20", "AB-1*;AB-20", false},
        {"AB-123", "AB-123*", false},
        {"", "*", true},
        {"", "*;", false},
        {nullptr, "*", false},
        {"AB-20", "", false},
    };
    for (const auto& [model, list, expected] : cases)
        EXPECT_EQ(MatchesSupportedList(model, list), expected)
            << (model ? model : "null") << " in " << list;
}

} // namespace
