/*
 * Runs virtual phones and checks what the PC side reads of them to decide how each is
 * synchronized. A test starts a phone of a chosen model, changes it with `set`, then asks for
 * values by its serial through `CConfServerClient`. A value may come from the model or from the
 * phone itself, so several tests compare an untouched phone with a changed one. The last two tests
 * go past that client, to the device manager's properties and to the stored daily time stamp.
 */
#include "phone/devicemanager.h"
#include "phone/info/confserverclient.h"
#include "platform/componentfactory.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace phone;

namespace {

const QString kDesktopSync = u"SyncSolutions#DesktopSync"_qs;

TEST(SyncRoute, EachModelIsGivenItsSyncMLKind)
{
    struct Case
    {
        QString model;
        QStringList settings;
        QString type;
        QString version;
    };
    // An empty `settings` leaves the phone as its model has it; the last row expects no SyncML at
    // all. Its null strings match an empty answer, since QString compares null and empty as equal.
    const Case cases[] = {
        {u"KV-500"_qs, {}, u"application/vnd.syncml+xml"_qs, u"1.2"_qs},
        {u"KV-500"_qs,
         {u"encoding"_qs, u"wbxml"_qs},
         u"application/vnd.syncml+wbxml"_qs,
         u"1.2"_qs},
        {u"TK-83"_qs, {u"version"_qs, u"1.1"_qs}, u"application/vnd.syncml+xml"_qs, u"1.1"_qs},
        {u"KV-40"_qs, {}, {}, {}},
    };
    const CConfServerClient server(u"Kavrel"_qs);
    ASSERT_TRUE(server.isUsable());
    for (const Case& test : cases) {
        const support::VirtualPhone device({u"--model"_qs, test.model});
        // The settings are the tail of a `syncml` command: the second case sends `syncml encoding
        // wbxml`.
        if (!test.settings.isEmpty())
            device.set(QStringList{u"syncml"_qs} + test.settings);
        EXPECT_EQ(server.GetObjectType(device.serial(), u"SyncML"_qs), test.type)
            << test.model.toStdString();
        EXPECT_EQ(server.GetObjectVersion(device.serial(), u"SyncML"_qs), test.version);
    }
    // The model's name stands in for a serial here. The answer is XML although a phone of this
    // model was set to WBXML above, so that setting stayed with its phone.
    EXPECT_EQ(server.GetObjectType(u"KV-500"_qs, u"SyncML"_qs), u"application/vnd.syncml+xml");
    EXPECT_TRUE(server.GetObjectType(u"no such phone"_qs, u"SyncML"_qs).isEmpty());
}

TEST(SyncRoute, CapabilityKeysComeFromTheModelUnlessThePhoneHasItsOwn)
{
    const support::VirtualPhone device({u"--model"_qs, u"KV-500"_qs});
    const CConfServerClient server(u"Kavrel"_qs);
    // The model is fixed, so a differing answer can come only from the serial.
    const auto value = [&](const QString& serial, const QString& key) {
        return server.getDeviceValue(u"KV-500"_qs, serial, key);
    };
    EXPECT_EQ(value(device.serial(), u"Harvane_BookmarkMaxNestingLevel"_qs), u"4");
    EXPECT_EQ(value(device.serial(), u"Harvane_ConSupported"_qs), u"1");
    EXPECT_EQ(server.GetObjectVersion(device.serial(), u"Bookmarks"_qs), u"1001");
    EXPECT_TRUE(value(device.serial(), u"Harvane_NoSuchKey"_qs).isEmpty());

    device.set({u"property"_qs, u"Harvane_ConSupported"_qs, u"0"_qs});
    device.set({u"feature"_qs, u"calendar"_qs, u"off"_qs});
    EXPECT_EQ(value(device.serial(), u"Harvane_ConSupported"_qs), u"0");
    // No property of this name was set: the 0 follows from turning the calendar off.
    EXPECT_EQ(value(device.serial(), u"Harvane_AptSupported"_qs), u"0");
    // Another serial is another phone, which has only what its model has.
    EXPECT_EQ(value(u"111111111111111"_qs, u"Harvane_ConSupported"_qs), u"1");
}

TEST(SyncRoute, APhoneWithoutSyncMLHasThePcUseItsRemindersWhileItKeepsACalendar)
{
    const CConfServerClient server(u"Kavrel"_qs);
    const support::VirtualPhone basic({u"--model"_qs, u"KV-40"_qs});
    EXPECT_EQ(server.getDeviceValue(u"KV-40"_qs, basic.serial(), u"Harvane_DataOptions"_qs), u"11");
    // The same phone is asked again, so the client must not answer from its first reading. The key
    // then goes empty rather than to 0.
    basic.set({u"feature"_qs, u"calendar"_qs, u"off"_qs});
    EXPECT_TRUE(
        server.getDeviceValue(u"KV-40"_qs, basic.serial(), u"Harvane_DataOptions"_qs).isEmpty());
    // This phone's calendar is on, so a calendar alone does not bring the key.
    const support::VirtualPhone smart({u"--model"_qs, u"KV-500"_qs});
    EXPECT_TRUE(
        server.getDeviceValue(u"KV-500"_qs, smart.serial(), u"Harvane_DataOptions"_qs).isEmpty());
}

TEST(SyncRoute, APhoneWithoutSyncMLOffersForSyncOnlyWhatItsDataServersHold)
{
    const CConfServerClient server(u"Kavrel"_qs);
    const support::VirtualPhone basic({u"--model"_qs, u"KV-40"_qs});
    const support::VirtualPhone smart({u"--model"_qs, u"KV-500"_qs});
    const auto value = [&](const support::VirtualPhone& phone, const QString& model,
                           const QString& key) {
        return server.getDeviceValue(model, phone.serial(), key);
    };
    for (const QString& key : {u"Harvane_ConSupported"_qs, u"Harvane_AptSupported"_qs,
                               u"Harvane_TodoSupported"_qs, u"Harvane_NoteSupported"_qs}) {
        EXPECT_EQ(value(basic, u"KV-40"_qs, key), u"1") << key.toStdString();
        EXPECT_EQ(value(smart, u"KV-500"_qs, key), u"1") << key.toStdString();
    }
    // What the basic phone cannot sync is answered with an explicit 0, whereas the two keys after
    // this loop come back empty.
    for (const QString& key : {u"Harvane_BkMkSupported"_qs, u"Harvane_EmailSupported"_qs}) {
        EXPECT_EQ(value(basic, u"KV-40"_qs, key), u"0") << key.toStdString();
        EXPECT_EQ(value(smart, u"KV-500"_qs, key), u"1") << key.toStdString();
    }
    EXPECT_TRUE(value(basic, u"KV-40"_qs, u"Harvane_FolderMask"_qs).isEmpty());
    EXPECT_TRUE(value(basic, u"KV-40"_qs, u"Harvane_BookmarkMaxNestingLevel"_qs).isEmpty());
}

TEST(SyncRoute, ThePhonesDesktopSyncServiceValueIsWhatItWasSet)
{
    const support::VirtualPhone device;
    const auto manager = DeviceManager::open();
    ASSERT_TRUE(manager);
    // A property never set is still an answer, with empty text, and so differs from the 0 set
    // next. The manager opened before the change must see it.
    EXPECT_TRUE(manager->property(device.serial(), kDesktopSync)->isEmpty());
    device.set({u"property"_qs, kDesktopSync, u"0"_qs});
    EXPECT_EQ(*manager->property(device.serial(), kDesktopSync), u"0");
}

TEST(SyncRoute, TheDailyTimeStampKeepsTheDateStored)
{
    const support::VirtualPhone device; // for the test's own registry
    const auto stamp = platform::createComponent(kTimeStampClass).as<IDailyTimeStamp>();
    ASSERT_TRUE(stamp);
    const QDateTime when(QDate(2026, 12, 28), QTime(7, 30), Qt::UTC);
    ASSERT_TRUE(stamp->storeDate(when));
    // QDateTime compares moments, so the time of day must survive as well as the date, in
    // whichever time zone it comes back.
    EXPECT_EQ(stamp->storedDate(), when);
    // A null date is refused, not stored as an empty stamp.
    EXPECT_FALSE(stamp->storeDate(QDateTime()));
}

} // namespace
