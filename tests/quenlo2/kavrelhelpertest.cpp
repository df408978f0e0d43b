// The one-shot questions about a phone: the configuration server's values, the phone's
// desktop-sync setting, its SyncML form and the daily time stamp, against the virtual phone.

#include "quenlo2/devices/kavrelhelper.h"

#include "phone/info/confserverclient.h"
#include "platform/registry.h"
#include "support/phone/virtualphone.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

const QString kDesktopSync = u"SyncSolutions#DesktopSync"_qs;
const QString kStampKey = u"Software\\Kavrel\\ConfServer\\TimeStamp"_qs;
const QString kStampName = u"Date"_qs;

// The stamp is text in ISO form with whole seconds, so the milliseconds of `date` are lost on the
// way in.
void storeStamp(const QDateTime& date)
{
    ASSERT_TRUE(
        platform::Registry::user().setString(kStampKey, kStampName, date.toString(Qt::ISODate)));
}

// A missing value reads as an empty string, which lets the test compare "nothing stored" without a
// case of its own.
QString storedStamp()
{
    return platform::Registry::user().string(kStampKey, kStampName).value_or(QString());
}

} // namespace

TEST(KavrelHelper, ConfigurationValuesComeFromTheServerByKey)
{
    ASSERT_TRUE(platform::Registry::machine().setString(u"Software\\Kavrel\\ConfServer"_qs,
                                                        u"UpdateServer"_qs, u"local"_qs));
    // The value is written to the machine's registry and must come back through the helper. A key
    // that is not there and an empty key both give an empty string, not an error.
    EXPECT_EQ(CKavrelHelper().GetConfigValue(u"UpdateServer"_qs), u"local"_qs);
    EXPECT_EQ(CKavrelHelper().GetConfigValue(u"NoSuchKey"_qs), QString());
    EXPECT_EQ(CKavrelHelper().GetConfigValue(QString()), QString());
}

TEST(KavrelHelper, TheDesktopSyncSettingKeepsTheDefaultWhenThePhoneDoesNotSay)
{
    support::VirtualPhone phone;
    // `value` goes in as the default and comes out as the setting. The call returns 0 both when
    // the phone says nothing and when it answers "0", so only `value` tells the cases apart.
    QString value = u"1"_qs;
    EXPECT_EQ(CKavrelHelper().GetDeviceServiceValue(phone.serial(), value), 0);
    EXPECT_EQ(value, u"1"_qs);
    phone.set({u"property"_qs, kDesktopSync, u"0"_qs});
    EXPECT_EQ(CKavrelHelper().GetDeviceServiceValue(phone.serial(), value), 0);
    EXPECT_EQ(value, u"0"_qs);
    QString unknown = u"1"_qs;
    // The return value for an unknown serial number is left open here; what counts is that the
    // caller's default survives.
    CKavrelHelper().GetDeviceServiceValue(u"000000000000000"_qs, unknown);
    EXPECT_EQ(unknown, u"1"_qs);
}

TEST(KavrelHelper, AConnectedPhoneIsFoundByItsSerialNumber)
{
    support::VirtualPhone phone;
    // 0 or more means found, -1 means no such phone, so a caller must compare with the sign and
    // not treat the result as a truth value.
    EXPECT_GE(CKavrelHelper().GetDeviceConnectionValue(phone.serial()), 0);
    EXPECT_EQ(CKavrelHelper().GetDeviceConnectionValue(u"000000000000000"_qs), -1);
}

TEST(KavrelHelper, TheDailyStampIsRenewedOnlyWhenADayOld)
{
    // Nothing stored yet: nothing is stored.
    platform::Registry::user().removeKey(kStampKey);
    CKavrelHelper().UpdateDailyTimeStamp();
    EXPECT_EQ(storedStamp(), QString());

    // An hour is well under a day, so the stamp must come back unchanged, to the letter. The stamp
    // of two days ago further down must be replaced.
    const QDateTime earlierToday = QDateTime::currentDateTime().addSecs(-3600);
    storeStamp(earlierToday);
    CKavrelHelper().UpdateDailyTimeStamp();
    EXPECT_EQ(storedStamp(), earlierToday.toString(Qt::ISODate));

    storeStamp(QDateTime::currentDateTime().addDays(-2));
    // A second is taken off because the stored stamp has no milliseconds. Renewed at 10:00:00.700
    // it reads 10:00:00, which would lie before a limit of 10:00:00.700 but lies after
    // 09:59:59.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    CKavrelHelper().UpdateDailyTimeStamp();
    EXPECT_GE(QDateTime::fromString(storedStamp(), Qt::ISODate), before);
}
