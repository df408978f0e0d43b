/*
 * Runs the call, device information and USB personality layers against a virtual phone, which the
 * tests steer with commands such as ring, hangup and unplug. The layers report to listeners from
 * threads of their own, so the listeners store copies under a mutex and the tests wait for a
 * notice before they check the next state. Handles are closed before their layer is terminated,
 * also when the phone is already gone.
 */
#include "phone/api/calls.h"
#include "phone/api/conversions.h"
#include "phone/api/deviceinfo.h"
#include "phone/api/usbpersonality.h"
#include "phone/devicemanager.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <mutex>
#include <span>

using namespace phone;

namespace {

// One call notice with texts of its own, so it can be read after the callback that brought it has
// returned.
struct CallSeen
{
    std::uint8_t id;
    std::uint8_t state;
    QString name;
    QStringList numbers;
};

/// Keeps what the layer tells, from its threads.
class Listener : public ICCAPINotify, public IDIAPINotify
{
public:
    // Name and numbers come as entries of one list, told apart by their kind. Other kinds are
    // passed over, and a call without a name entry keeps an empty name.
    Code OnCallNotify(std::uint32_t, std::uint32_t, std::uint32_t, const CallInfo* call) override
    {
        CallSeen seen{call->callId, call->state, {}, {}};
        for (const CallEntry& entry : std::span(call->entries, call->entryCount)) {
            if (entry.kind == kCallEntryName)
                seen.name = fromWide(entry.text);
            else if (entry.kind == kCallEntryNumber)
                seen.numbers.append(fromWide(entry.text));
        }
        // Taken only once the copy is complete, so the lock is held just for the append.
        const std::lock_guard lock(mutex);
        calls.push_back(seen);
        return SARV_OK;
    }
    Code OnBatteryNotify(std::uint32_t, std::uint32_t level, std::uint32_t status) override
    {
        const std::lock_guard lock(mutex);
        batteries.emplace_back(level, status);
        return SARV_OK;
    }
    Code OnNetworkLevelNotify(std::uint32_t, std::uint32_t) override { return SARV_OK; }
    Code OnOperatorNotify(std::uint32_t, std::uint32_t) override { return SARV_OK; }
    Code OnConnectionLost() override
    {
        ++lost;
        return SARV_OK;
    }

    // Empty until the first notice, so a test waits for a value before it dereferences the result.
    // It returns a copy, because a later notice may move the vector's elements.
    std::optional<CallSeen> lastCall()
    {
        const std::lock_guard lock(mutex);
        return calls.empty() ? std::nullopt : std::optional(calls.back());
    }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> lastBattery()
    {
        const std::lock_guard lock(mutex);
        return batteries.empty() ? std::nullopt : std::optional(batteries.back());
    }

    // Guards calls and batteries. The count of lost connections is atomic instead, as the tests
    // read it directly.
    std::mutex mutex;
    std::vector<CallSeen> calls;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> batteries;
    std::atomic<int> lost = 0;
};

/// The device list's notices, as "added SERIAL" and "removed SERIAL".
class DeviceListener : public IDMAPIDeviceNotify
{
public:
    void OnDeviceListUpdated() override {}
    void OnDeviceAdded(const char16_t* serial, std::uint32_t) override
    {
        // A phone whose serial cannot be read gives just "added " with the blank at its end, which
        // the USB mode test looks for.
        keep(u"added "_qs + fromWide(serial));
    }
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t) override
    {
        keep(u"removed "_qs + fromWide(serial));
    }
    void OnDeviceUpdated(const char16_t*, std::uint32_t) override {}

    /// A list of its own: one that shared the kept one's block would meet the layer's next append
    /// on it without the lock.
    QStringList heard()
    {
        const std::lock_guard lock(mutex);
        return QStringList(notices.cbegin(), notices.cend());
    }

private:
    void keep(const QString& notice)
    {
        const std::lock_guard lock(mutex);
        notices.append(notice);
    }

    std::mutex mutex;
    QStringList notices;
};

// Gives each test a fresh phone and an empty listener. A test that registers the listener has to
// close its handle in its own body, since the fixture destroys the listener before the phone.
class Calls : public testing::Test
{
protected:
    support::VirtualPhone device;
    Listener listener;
};

TEST_F(Calls, TheBatteryIsReadAndEachChangeReachesTheListenerUntilTheUnplug)
{
    ASSERT_EQ(DIAPI_Initialize(kDeviceInfoApiVersion), SARV_OK);
    std::uint32_t media = kMediaAny;
    DIHandle handle = nullptr;
    ASSERT_EQ(DIAPI_OpenHandle(device.wideSerial(), &media, 0, &handle), SARV_OK);
    std::uint32_t level = 0;
    std::uint32_t status = 0;
    ASSERT_EQ(DIAPI_GetBatteryInfo(handle, 0, &level, &status), SARV_OK);
    EXPECT_EQ(status, kCharging);
    // A kind that the layer does not take is refused, and the valid registration after it still
    // succeeds.
    EXPECT_EQ(DIAPI_RegisterNotifyIF(handle, kRegister, 2, &listener), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(DIAPI_RegisterNotifyIF(handle, kRegister, kBatteryNotifications, &listener), SARV_OK);

    device.set({u"battery"_qs, u"14"_qs, u"on-battery"_qs});
    ASSERT_TRUE(support::waitUntil([&] { return listener.lastBattery().has_value(); }));
    EXPECT_EQ(*listener.lastBattery(), std::pair(14u, kOnBattery));
    // Reading must agree with the notice: both give level 14 and the state on battery.
    ASSERT_EQ(DIAPI_GetBatteryInfo(handle, 0, &level, &status), SARV_OK);
    EXPECT_EQ(std::pair(level, status), std::pair(14u, kOnBattery));

    device.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return listener.lost == 1; }));
    // The handle outlives the connection: reading reports the loss, and the handle still has to be
    // closed.
    EXPECT_EQ(DIAPI_GetBatteryInfo(handle, 0, &level, &status), ESARV_CONNECTION_LOST);
    EXPECT_EQ(DIAPI_CloseHandle(handle), SARV_OK);
    DIAPI_Terminate();
}

TEST_F(Calls, ARingingCallIsToldWithItsCallerAndEndsAnsweredOrMissed)
{
    ASSERT_EQ(CCAPI_Initialize(kCallApiVersion), SARV_OK);
    std::uint32_t media = kMediaAny;
    CallHandle handle = nullptr;
    ASSERT_EQ(CCAPI_OpenHandle(device.wideSerial(), &media, 0, &handle), SARV_OK);
    ASSERT_EQ(CCAPI_RegisterNotifyIF(handle, kRegister, &listener), SARV_OK);

    device.run(u"ring"_qs, {u"--from"_qs, u"+49301234567"_qs, u"--name"_qs, u"Anna Öberg"_qs});
    ASSERT_TRUE(support::waitUntil([&] { return listener.lastCall().has_value(); }));
    // Kept as a copy, because the notices that follow replace the last call while its id is still
    // needed.
    const CallSeen ringing = *listener.lastCall();
    EXPECT_EQ(ringing.state, kCallIncoming);
    EXPECT_EQ(ringing.name, u"Anna Öberg");
    EXPECT_EQ(ringing.numbers, QStringList{u"+49301234567"_qs});

    // Starts at 1 so that the 0 checked below must have been written by CCAPI_AnswerCall.
    std::uint32_t cause = 1;
    EXPECT_EQ(CCAPI_AnswerCall(handle, 0, ringing.id + 1u, &cause), ESARV_INVALID_PARAMETER);
    ASSERT_EQ(CCAPI_AnswerCall(handle, 0, ringing.id, &cause), SARV_OK);
    EXPECT_EQ(cause, 0u);
    ASSERT_TRUE(support::waitUntil([&] { return listener.lastCall()->state == kCallConnected; }));
    device.run(u"hangup"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return listener.lastCall()->state == kCallReleased; }));

    // The second call is hung up without an answer and so ends as missed, where the answered one
    // ended as released. Waiting for the incoming state first matters, since until then the last
    // notice is still that of the first call.
    device.run(u"ring"_qs, {u"--from"_qs, u"112"_qs});
    ASSERT_TRUE(support::waitUntil([&] { return listener.lastCall()->state == kCallIncoming; }));
    EXPECT_NE(listener.lastCall()->id, ringing.id);
    EXPECT_TRUE(listener.lastCall()->name.isEmpty());
    device.run(u"hangup"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return listener.lastCall()->state == kCallMissed; }));

    device.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return listener.lost == 1; }));
    EXPECT_EQ(CCAPI_CloseHandle(handle), SARV_OK);
    CCAPI_Terminate();
}

TEST_F(Calls, InTheWrongUsbModeAPhoneIsListedWithoutItsSerialUntilItsPersonalityIsSet)
{
    // A failed query gives an empty list, which the checks of the size then report.
    const auto listed = [] {
        const auto devices = connectedDevices();
        return devices ? *devices : std::vector<Device>();
    };
    const auto manager = DeviceManager::open();
    ASSERT_TRUE(manager);
    DeviceListener changes;
    // Declared after the listener, so the registration ends before the listener is destroyed.
    const auto registration = manager->listen(&changes);
    ASSERT_TRUE(registration);
    device.set({u"usb-mode"_qs, u"3"_qs});
    // Changing the mode makes the phone leave and come back, which is two notices: one with its
    // serial and one without.
    ASSERT_TRUE(support::waitUntil([&] { return changes.heard().size() == 2; }));
    EXPECT_EQ(changes.heard(), (QStringList{u"removed "_qs + device.serial(), u"added "_qs}));
    ASSERT_EQ(listed().size(), 1u);
    const Device hidden = listed().front();
    EXPECT_TRUE(hidden.serial.isEmpty());
    EXPECT_FALSE(hidden.model.isEmpty());
    ASSERT_EQ(hidden.connections.size(), 1u);
    EXPECT_EQ(hidden.connections[0].media, kMediaUsb);
    EXPECT_EQ(hidden.connections[0].state, kConnectionWrongUsbMode);
    EXPECT_TRUE(hidden.connections[0].address.contains(u"PID_"));
    std::uint32_t media = kMediaAny;
    DIHandle unreachable = nullptr;
    ASSERT_EQ(DIAPI_Initialize(kDeviceInfoApiVersion), SARV_OK);
    // In this mode the serial is not known to the layer, so a phone that is plugged in still
    // cannot be opened by it.
    EXPECT_EQ(DIAPI_OpenHandle(device.wideSerial(), &media, 0, &unreachable),
              ESARV_DEVICE_NOT_FOUND);
    DIAPI_Terminate();

    ASSERT_EQ(UPAPI_Initialize(kUsbPersonalityApiVersion), SARV_OK);
    UsbPersonalityHandle personality = nullptr;
    ASSERT_EQ(UPAPI_OpenUSBPersonality(0, &personality), SARV_OK);
    std::uint32_t count = 0;
    // The count is asked first because the caller provides the array that UPAPI_QueryDevices
    // fills.
    ASSERT_EQ(UPAPI_QueryDeviceCount(personality, &count), SARV_OK);
    ASSERT_EQ(count, 1u);
    std::vector<UsbDevice> records(count);
    ASSERT_EQ(UPAPI_QueryDevices(personality, &count, records.data()), SARV_OK);
    // Both layers name the phone by the same USB address. Without a serial this is what ties a
    // listed device to the one whose personality is set.
    EXPECT_EQ(fromWide(records[0].identifier), hidden.connections[0].address);

    UsbPersonalities offered;
    ASSERT_EQ(UPAPI_GetPersonalityDescriptors(personality, records[0].identifier, &offered),
              SARV_OK);
    // Only a view of the layer's entries, so it must not be used after the descriptors are freed.
    const auto codes = std::span(offered.entries, offered.count);
    EXPECT_TRUE(std::ranges::count(codes, kUsbPersonalitySuite, &UsbPersonalityEntry::code));
    UPAPI_FreePersonalityDescriptors(&offered);
    ASSERT_EQ(UPAPI_SetPersonality(personality, records[0].identifier, kUsbPersonalitySuite),
              SARV_OK);
    // The records go last, as their identifier is needed to set the personality.
    UPAPI_FreeDeviceDescriptor(count, records.data());
    UPAPI_CloseUSBPersonality(personality);
    UPAPI_Terminate();

    // Four notices in all: the two from above, then the phone leaving without a serial and coming
    // back with it. mid(2) skips the first pair.
    ASSERT_TRUE(support::waitUntil([&] { return changes.heard().size() == 4; }));
    EXPECT_EQ(changes.heard().mid(2),
              (QStringList{u"removed "_qs, u"added "_qs + device.serial()}));
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed().front().serial, device.serial());
    EXPECT_NE(listed().front().connections.front().state, kConnectionWrongUsbMode);
}

} // namespace
