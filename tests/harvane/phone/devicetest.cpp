#include "harvane/devices/device.h"

#include "phone/api/devices.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

phone::PhoneConnectionRecord connection(std::uint32_t media, char16_t* address,
                                        std::uint32_t state = 0)
{
    phone::PhoneConnectionRecord record;
    record.media = media;
    record.address = address;
    record.state = state;
    return record;
}

TEST(Device, TheUsbIdsComeFromTheFirstAddressWithAProductId)
{
    char16_t usb[] = u"USB\\VID_1234&PID_0001\\x";
    char16_t bluetooth[] = u"BT\\00:11";
    char16_t serial[] = u"355555555555555";
    phone::PhoneConnectionRecord connections[] = {connection(MediaBluetooth, nullptr),
                                                  connection(MediaBluetooth, bluetooth),
                                                  connection(MediaUsb, usb)};
    phone::PhoneDeviceRecord record;
    record.serialNumber = serial;
    record.connectionCount = 3;
    record.connections = connections;
    const QellDevice device(record);
    EXPECT_EQ(device.usbVendorId(), "VID_1234");
    EXPECT_EQ(device.usbProductId(), "PID_0001");
    EXPECT_EQ(device.connections().size(), 3);
    EXPECT_TRUE(device.isListed());

    record.connectionCount = 2;
    const QellDevice withoutUsb(record);
    EXPECT_TRUE(withoutUsb.usbProductId().isEmpty());
    EXPECT_EQ(withoutUsb.connections().size(), 2);
}

TEST(Device, TheWrongUsbModeIsABlankSerialOrOneUsbConnectionInItsState)
{
    char16_t blank[] = u"  ";
    char16_t serial[] = u"355555555555555";
    phone::PhoneConnectionRecord wrong[] = {connection(MediaUsb, nullptr, 8)};
    phone::PhoneConnectionRecord twoWays[] = {connection(MediaUsb, nullptr, 8),
                                              connection(MediaBluetooth, nullptr)};
    phone::PhoneConnectionRecord usable[] = {connection(MediaUsb, nullptr, 1)};
    const struct
    {
        char16_t* serial;
        phone::PhoneConnectionRecord* connections;
        std::uint32_t count;
        bool wrongMode;
    } cases[] = {
        {blank, usable, 1, true},
        {serial, wrong, 1, true},
        {serial, twoWays, 2, false},
        {serial, usable, 1, false},
    };
    for (const auto& [text, connections, count, wrongMode] : cases) {
        phone::PhoneDeviceRecord record;
        record.serialNumber = text;
        record.connectionCount = count;
        record.connections = connections;
        EXPECT_EQ(QellDevice(record).isInWrongUsbMode(), wrongMode);
    }
}

TEST(Device, TheBatteryIsPassedOnOnlyWhenAsked)
{
    QellDevice device("355555555555555", "Phone", "KV-500", "Kavrel");
    EXPECT_FALSE(device.isListed());
    QSignalSpy battery(&device, &QellDevice::Sig_Battery);
    device.onSigBattery(40, 2, false, false);
    EXPECT_TRUE(battery.isEmpty());
    EXPECT_EQ(device.batteryLevel(), 40u);
    device.onSigBattery(30, 1, true, false);
    EXPECT_EQ(battery.last(), QVariantList({"355555555555555", 30u, 1u}));
    device.setDIAPIHandle(false);
    EXPECT_EQ(battery.last(), QVariantList({"355555555555555", 100u, 1u}));
    EXPECT_FALSE(device.isBatteryInfoAvailable());
    device.setDIAPIHandle(true);
    EXPECT_EQ(battery.last(), QVariantList({"355555555555555", 30u, 1u}));
}

} // namespace
