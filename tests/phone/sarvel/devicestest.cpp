#include "phone/api/conversions.h"
#include "phone/devicemanager.h"
#include "phone/devicewatch.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

using namespace phone;

namespace {

/// Notes each notification as "event serial change media".
class Recorder : public IDMAPIDeviceNotify
{
public:
    void OnDeviceListUpdated() override { note("list", nullptr, 0); }
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override
    {
        note("added", serial, status);
    }
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override
    {
        note("removed", serial, status);
    }
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override
    {
        note("updated", serial, status);
    }

    /// Waits for that many, and takes all there are.
    QStringList take(qsizetype count = 1)
    {
        EXPECT_TRUE(support::waitUntil([&] {
            const std::lock_guard lock(m_mutex);
            return m_events.size() >= count;
        }));
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_events, {});
    }

    std::function<void()> onEvent = [] {};

private:
    void note(const QString& event, const char16_t* serial, std::uint32_t status)
    {
        onEvent();
        const std::lock_guard lock(m_mutex);
        m_events.append(u"%1 %2 %3 %4"_qs.arg(event, fromWide(serial))
                            .arg(deviceChangeOf(status))
                            .arg(deviceMediaOf(status)));
    }

    std::mutex m_mutex;
    QStringList m_events;
};

class Devices : public testing::Test
{
protected:
    QStringList event(const QString& pattern) const { return {pattern.arg(device.serial())}; }

    support::VirtualPhone device{{"--name", "Anna's phone"}};
    Result<DeviceManager> manager = DeviceManager::open();
};

TEST_F(Devices, PluggedPhonesAreListed)
{
    const support::VirtualPhone basic({"--model", "KV-10"});
    const auto devices = manager->devices();
    ASSERT_EQ(devices->size(), 2u);
    const Device& first = devices->front();
    EXPECT_EQ(first.serial, device.serial());
    EXPECT_EQ(first.friendlyName, "Anna's phone");
    EXPECT_EQ(first.manufacturer, "Kavrel");
    EXPECT_EQ(first.bestMedia(), kMediaUsb);
    EXPECT_TRUE(first.connections[0].address.startsWith("USB\\VID_"));
    EXPECT_NE(first.connections[0].deviceId, devices->back().connections[0].deviceId);
    EXPECT_EQ(DMAPI_GetAPIVersion(), 36);

    EXPECT_EQ(manager->type(device.serial())->detail, 500u);
    EXPECT_EQ(manager->type(basic.serial())->deviceType, kDeviceTypeBasic);
    EXPECT_EQ(manager->capabilities(device.serial())->groups, kSupported);
    EXPECT_EQ(manager->capabilities(basic.serial())->groups, 0u);
    EXPECT_EQ(manager->capabilities(device.serial())->notifications,
              kNotifiesCalls | kNotifiesBattery | kNotifiesMessages);
    EXPECT_EQ(manager->capabilities(basic.serial())->notifications,
              kNotifiesBattery | kNotifiesMessages);

    basic.unplug();
    EXPECT_EQ(manager->device(basic.serial()).error(), ESARV_DEVICE_NOT_FOUND);
    SARVSetDeviceListOption(manager->handle(), kListManufacturer, u"Other");
    EXPECT_TRUE(manager->devices()->empty());
    SARVSetDeviceListOption(manager->handle(), kListManufacturer, u"Kavrel");
    EXPECT_EQ(manager->devices()->size(), 1u);
}

TEST_F(Devices, TheLayerAllocatesOnlyRecordsWithoutAQuestion)
{
    void* record = nullptr;
    EXPECT_EQ(SARVGetDeviceInfo(manager->handle(), device.wideSerial(), kInfoIcon, &record),
              ESARV_INVALID_POINTER);
    ASSERT_EQ(SARVGetDeviceInfo(manager->handle(), device.wideSerial(), kInfoGeneral, &record),
              SARV_OK);
    EXPECT_EQ(static_cast<DeviceGeneralRecord*>(record)->deviceType, kDeviceTypeSmart);
    EXPECT_EQ(SARVFreeDeviceInfoStructure(kInfoGeneral, record), SARV_OK);
}

TEST_F(Devices, PropertiesAnswerByNameAndType)
{
    EXPECT_EQ(*manager->property(device.serial(), "Videos"), "C:\\Data\\Videos\\");
    EXPECT_EQ(*manager->property(device.serial(), "Videos", kPropertyFolderMemory), "DEV");
    EXPECT_EQ(*manager->property(device.serial(), "Videos", kPropertyFolderPath),
              "C:\\Data\\Videos");
    EXPECT_EQ(*manager->property(device.serial(), "Zorv_disabled"), "");
    device.set({"property", "Zorv_disabled", "1"});
    EXPECT_EQ(*manager->property(device.serial(), "Zorv_disabled"), "1");
}

TEST_F(Devices, EveryMemoryHasAnIconOfSixImages)
{
    for (const QString memoryType : {"DEV", "MMC"}) {
        const QByteArray icon = *manager->icon(device.serial(), memoryType);
        ASSERT_EQ(qFromLittleEndian<quint16>(icon.data() + 4), 6);
        std::vector<int> widths;
        for (int entry = 6; entry < 6 + 6 * 16; entry += 16) {
            const auto size = qFromLittleEndian<quint32>(icon.data() + entry + 8);
            const auto offset = qFromLittleEndian<quint32>(icon.data() + entry + 12);
            widths.push_back(QImage::fromData(icon.mid(offset, size), "PNG").width());
        }
        EXPECT_EQ(widths, (std::vector{16, 32, 48, 68, 200, 200}));
    }
}

TEST_F(Devices, ListenersHearWhatOtherProcessesDo)
{
    Recorder recorder;
    const auto registration = manager->listen(&recorder);
    EXPECT_EQ(manager->listen(&recorder).error(), ESARV_ALREADY_REGISTERED);

    device.set({"connection", "bluetooth", "on"});
    EXPECT_EQ(recorder.take(), event("updated %1 1 8"));
    device.set({"connection", "bluetooth", "off"});
    EXPECT_EQ(recorder.take(), event("updated %1 2 8"));
    EXPECT_EQ(SARVRenameFriendlyName(manager->handle(), device.wideSerial(), u"Work"), SARV_OK);
    EXPECT_EQ(recorder.take(), event("updated %1 4 16"));
    device.unplug();
    device.plug();
    EXPECT_EQ(recorder.take(2), event("removed %1 0 16") + event("added %1 0 16"));
    SARVRefreshDeviceList(manager->handle(), 0);
    EXPECT_EQ(recorder.take(), QStringList{"list  0 0"});
}

TEST_F(Devices, AWatchTellsOfPluggingInOrderAndOfOtherChangesOnItsOwnThread)
{
    const DeviceWatch watch;
    ASSERT_TRUE(watch.isWatching());
    QStringList told;
    QObject::connect(
        &watch, &DeviceWatch::pluggingChanged, [&](const QString& serial, bool pluggedIn) {
            EXPECT_EQ(QThread::currentThread(), watch.thread());
            told.append(u"%1 %2"_qs.arg(pluggedIn ? u"plugged"_qs : u"unplugged"_qs, serial));
        });

    int otherChanges = 0;
    QObject::connect(&watch, &DeviceWatch::phonesChanged, [&] { ++otherChanges; });

    device.set({"connection", "bluetooth", "on"});
    ASSERT_TRUE(support::waitUntil([&] { return otherChanges == 1; }));
    device.unplug();
    device.plug();
    ASSERT_TRUE(support::waitUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, event("unplugged %1") + event("plugged %1"));
}

TEST_F(Devices, AWatchTellsOfManyPluggingsInARowInOrderAndNoneOnceItIsGone)
{
    QStringList told;
    QStringList expected;
    auto watch = std::make_unique<DeviceWatch>();
    ASSERT_TRUE(watch->isWatching());
    QObject::connect(
        watch.get(), &DeviceWatch::pluggingChanged, [&](const QString& serial, bool pluggedIn) {
            told.append(u"%1 %2"_qs.arg(pluggedIn ? u"plugged"_qs : u"unplugged"_qs, serial));
        });
    for (int round = 0; round < 20; ++round) {
        device.unplug();
        device.plug();
        expected += event("unplugged %1") + event("plugged %1");
    }
    ASSERT_TRUE(support::waitUntil([&] { return told.size() == expected.size(); }));
    EXPECT_EQ(told, expected);

    // Changes still on their way to a watch that goes are not told.
    device.unplug();
    device.plug();
    watch.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, expected);
}

TEST_F(Devices, AListenerMayCallBackInAndCloseItsOwnHandle)
{
    DMHandle handle = nullptr;
    ASSERT_EQ(SARVOpenDM(&handle), SARV_OK);
    Recorder recorder;
    recorder.onEvent = [&] {
        EXPECT_TRUE(connectedDevices()->empty());
        EXPECT_EQ(SARVCloseDM(handle), SARV_OK);
    };
    SARVRegisterDMNotifyIF(handle, kRegister, &recorder);
    device.unplug();
    EXPECT_EQ(recorder.take(), event("removed %1 0 16"));
}

TEST_F(Devices, UnregisteringWaitsForTheRunningListener)
{
    std::atomic<bool> entered = false;
    std::atomic<bool> left = false;
    Recorder recorder;
    recorder.onEvent = [&] {
        entered = true;
        device.dump("handles"); // Takes a while.
        left = true;
    };
    auto registration = manager->listen(&recorder);
    device.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return entered.load(); }));
    registration->reset();
    EXPECT_TRUE(left);
}

TEST_F(Devices, AMissingServiceIsInstalledUnlessCancelled)
{
    const auto statusOfFirst = [&] {
        Filled<DeviceServiceList, SARVFreeDeviceServiceInfoStructure> list;
        SARVGetDeviceServiceInfo(manager->handle(), device.wideSerial(), kServiceQueryQuick,
                                 list.out());
        return list->count > 0 ? list->services[0].status : 0;
    };
    const auto install = [&](DeviceServiceCallback callback) {
        return SARVInstallDeviceService(manager->handle(), device.wideSerial(),
                                        kInstallWithCallback, u"Contacts",
                                        reinterpret_cast<void*>(callback));
    };
    device.set({"service", "Contacts", "missing"});
    EXPECT_EQ(install([](std::uint32_t, std::uint32_t, std::uint32_t) { return ESARV_CANCELLED; }),
              ESARV_CANCELLED);
    EXPECT_EQ(statusOfFirst(), kServiceNeedsInstall);

    static int acceptances;
    acceptances = 0;
    EXPECT_EQ(install([](std::uint32_t status, std::uint32_t, std::uint32_t) {
                  acceptances += status == kInstallAcceptOnPhone;
                  return SARV_OK;
              }),
              SARV_OK);
    EXPECT_EQ(acceptances, 1);
    EXPECT_EQ(statusOfFirst(), kServiceCurrent);
}

} // namespace
