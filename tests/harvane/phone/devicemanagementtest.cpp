#include "phonefixture.h"

#include "harvane/devices/devicemanagement.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include "phone/api/devices.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>

#include <cstdint>

using namespace harvane;
using support::waitUntil;

namespace {

/// The row of the phone picture below which the phone pane shows a transfer's label, bar and
/// cancel button (the pane draws the picture 38 pixels from its top).
constexpr int kPhonePaneTransferTop = 120;

bool isClearBelow(const QImage& image, int top)
{
    for (int y = top; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

/// The handle that the layer gives the next device-management session that opens: the virtual
/// phone's handles count up and are never used twice.
phone::DMHandle nextSessionHandle()
{
    phone::DMHandle probe = nullptr;
    EXPECT_EQ(phone::SARVOpenDM(&probe), phone::SARV_OK);
    phone::SARVCloseDM(probe);
    return reinterpret_cast<phone::DMHandle>(reinterpret_cast<std::uintptr_t>(probe) + 1);
}

bool isOpen(phone::DMHandle session)
{
    std::uint32_t count = 0;
    return phone::SARVGetDeviceCount(session, &count) == phone::SARV_OK;
}

class DeviceManagement : public test::PhoneFixture
{
protected:
    DeviceManagement() { EXPECT_TRUE(management->initialize({})); }

    QellDevice* waitForDevice(const QString& serial)
    {
        EXPECT_TRUE(waitUntil([&] { return bool(management->getDevice(serial)); }));
        return management->getDevice(serial);
    }

    std::unique_ptr<QellDeviceManagement> management = std::make_unique<QellDeviceManagement>();
    QSignalSpy added{management.get(), &QellDeviceManagement::Sig_deviceAdded};
    QSignalSpy removed{management.get(), &QellDeviceManagement::Sig_deviceRemoved};
    QSignalSpy updated{management.get(), &QellDeviceManagement::Sig_deviceUpdated};
    QObject context;
};

TEST_F(DeviceManagement, APhoneComesWithItsIdentityPictureAndTypeAndGoesWhenUnplugged)
{
    support::VirtualPhone phone({"--name", "Ada's phone"});
    QellDevice* device = waitForDevice(phone.serial());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->friendlyName(), "Ada's phone");
    EXPECT_FALSE(device->model().isEmpty());
    EXPECT_EQ(device->icon().size(), QSize(68, 159));
    EXPECT_TRUE(isClearBelow(device->icon().toImage(), kPhonePaneTransferTop))
        << "the phone pane's transfer progress would be written over the phone";
    EXPECT_NE(device->deviceType(), 0u);
    EXPECT_TRUE(device->areMessagesSupported());
    EXPECT_FALSE(device->isInWrongUsbMode());
    EXPECT_TRUE(waitUntil([&] { return !added.isEmpty(); }));

    phone.set({"name", "Renamed"});
    ASSERT_TRUE(waitUntil([&] { return !updated.isEmpty() && updated.last().at(2).toBool(); }));
    EXPECT_EQ(device->friendlyName(), "Renamed");

    support::VirtualPhone second;
    ASSERT_TRUE(waitForDevice(second.serial()));
    EXPECT_EQ(management->devices().size(), 2);

    phone.unplug();
    ASSERT_TRUE(waitUntil([&] { return !management->getDevice(phone.serial()); }));
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(management->devices().size(), 1);
}

/// Every phone call runs on the worker: a phone that takes two seconds for each keeps the GUI
/// thread free, and the end of device management does not wait for it.
TEST_F(DeviceManagement, ASlowPhoneNeitherHoldsTheGuiNorItsEnd)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitForDevice(phone.serial()));
    phone.fault({"slow", "2000"});
    phone.set({"name", "Slow"});

    QElapsedTimer longestStall;
    qint64 longest = 0;
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 3000) {
        longestStall.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        longest = std::max(longest, longestStall.elapsed());
    }
    EXPECT_LT(longest, 100);

    QElapsedTimer ending;
    ending.start();
    management.reset();
    EXPECT_LT(ending.elapsed(), 1500);
}

TEST_F(DeviceManagement, ItsSessionWithTheLayerClosesWhenItEnds)
{
    const phone::DMHandle session = nextSessionHandle();
    ASSERT_FALSE(isOpen(session));
    auto other = std::make_unique<QellDeviceManagement>();
    ASSERT_TRUE(other->initialize({}));
    ASSERT_TRUE(isOpen(session)) << "the session is not the handle that the layer gave next";

    other.reset();
    // Its worker's last job may still hold the session for a moment.
    EXPECT_TRUE(waitUntil([&] { return !isOpen(session); })) << "the session stayed open";
}

/// A phone switched to a USB mode that hides its serial leaves and comes back without it. A
/// reading asked for before its notifications are handled, as the phone pane asks when its
/// selection finds no phone, lists the phone first; the added notification still tells of it,
/// once.
TEST_F(DeviceManagement, APhoneThatAnEarlierReadingListedIsToldOfByItsAddedNotification)
{
    support::VirtualPhone phone;
    ASSERT_TRUE(waitForDevice(phone.serial()));
    ASSERT_TRUE(waitUntil([&] { return !added.isEmpty(); }));
    added.clear();

    phone.set({"usb-mode", "3"});
    management->refreshDevices();
    const auto hiddenAnnouncements = [&] {
        return std::ranges::count_if(added, [](const QList<QVariant>& arguments) {
            const auto device = arguments.at(0).value<QPointer<QellDevice>>();
            return device && device->serialNumber().isEmpty();
        });
    };
    ASSERT_TRUE(waitUntil([&] { return hiddenAnnouncements() > 0; }))
        << "the phone in its hidden mode was never told of";
    ASSERT_TRUE(waitUntil([&] { return !management->getDevice(phone.serial()); }));
    // Whatever was asked of the worker before has been answered once this is.
    bool settled = false;
    management->inWorker(
        &context, [] { return true; }, [&](bool) { settled = true; });
    ASSERT_TRUE(waitUntil([&] { return settled; }));
    EXPECT_EQ(hiddenAnnouncements(), 1);
    ASSERT_EQ(management->devices().size(), 1);
    EXPECT_TRUE(management->devices().first()->isInWrongUsbMode());
}

} // namespace
