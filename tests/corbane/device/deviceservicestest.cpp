/*
 * Runs the service installer against a virtual phone and counts the messages it sends the user,
 * then checks that the information reader drops its data when a later read fails.
 */
#include "corbane/device/commoninstalldeviceservices.h"
#include "corbane/device/ketlinforeader.h"
#include "phone/api/conversions.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

/// The number of messages that asked the user to accept.
int installOn(const support::VirtualPhone& phone)
{
    QWidget owner;
    CCommonInstallDeviceServices installer(&owner);
    int messages = 0;
    QObject::connect(&installer, &CCommonInstallDeviceServices::Sig_DeviceServicesMessage, &owner,
                     [&] { ++messages; });

    // An empty serial is refused at once, and the same installer must still take a proper one
    // afterwards.
    EXPECT_EQ(installer.Install({}), 0x80100026U);
    EXPECT_EQ(installer.Install(phone.serial()), 0U);
    // Install returns before the work is done, so the end is polled for, and events still queued
    // are handled before the count is returned.
    EXPECT_TRUE(support::waitUntil([&] { return installer.isFinished(); }));
    support::processPendingEvents();
    return messages;
}

TEST(DeviceServices, InstallsWhatIsMissingAndAsksOnce)
{
    const support::VirtualPhone phone;
    phone.set({"service", "Messages", "missing"});
    phone.set({"service", "Calendar", "outdated"});
    phone.set({"service", "Calls", "unavailable"});

    EXPECT_EQ(installOn(phone), 1);
    EXPECT_EQ(installOn(phone), 0) << "nothing is left to install";
    EXPECT_EQ(phone.openHandleCount(), 0);
}

TEST(KetlInfoReader, AFailedReadLeavesNothingLoaded)
{
    CKetlInfoReader reader;
    ASSERT_EQ(reader.ReadKetlInfo(nullptr), 0);
    EXPECT_EQ(phone::fromWide(reader.GetUIManufacturer()), "Kavrel");
    EXPECT_GE(reader.GetNumberOfPhoneManufacturers(), 1);

    // This read follows one that succeeded, so a null product shows that the earlier data was
    // cleared.
    EXPECT_EQ(reader.ReadKetlInfo(u"/no/such/folder"), -2);
    EXPECT_EQ(reader.GetUIProduct(), nullptr);
}

} // namespace
