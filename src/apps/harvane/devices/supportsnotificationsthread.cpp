#include "harvane/devices/supportsnotificationsthread.h"

#include "harvane/devices/phonedelays.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/calls.h"
#include "phone/api/conversions.h"
#include "phone/api/deviceinfo.h"
#include "phone/apiscope.h"
#include "phone/devicemanager.h"

namespace harvane {
namespace {

using namespace phone;

constexpr std::uint32_t kMediaInOrder[] = {MediaUsb, MediaBluetooth, MediaSerialCable, MediaIrda};
constexpr int kAttempts = 3;

} // namespace

SupportsNotificationsThread::SupportsNotificationsThread(QString serial, quint32 media)
    : m_serial(std::move(serial))
    , m_media(media)
{}

SupportsNotificationsThread::~SupportsNotificationsThread() = default;

void SupportsNotificationsThread::run()
{
    const ApiScope content(Api::Content);
    const ApiScope calls(Api::Calls);
    const ApiScope deviceInfo(Api::DeviceInfo);
    probeEachMedium(bool(content));
}

void SupportsNotificationsThread::probeEachMedium(bool canReadMessages)
{
    const Tests tests = enabledTests();
    for (const std::uint32_t medium : kMediaInOrder) {
        if (!(m_media & medium))
            continue;
        if (!pause(phoneDelays().notificationProbe))
            return;
        emit supportCheck(tests.calls && probeCalls(medium));
        if (!pause(phoneDelays().notificationProbe))
            return;
        emit supportCheck(tests.messages && canReadMessages && probeMessages(medium));
        if (!pause(phoneDelays().notificationProbe))
            return;
        emit supportCheck(tests.battery && probeBattery(medium));
    }
}

SupportsNotificationsThread::Tests SupportsNotificationsThread::enabledTests() const
{
    Tests tests;
    const auto manager = DeviceManager::open();
    if (!manager)
        return tests;
    const auto capabilities = manager->capabilities(m_serial);
    if (!capabilities)
        return tests;
    tests.calls = capabilities->notifications & kNotifiesCalls;
    tests.messages = capabilities->notifications & kNotifiesMessages;
    tests.battery = capabilities->notifications & kNotifiesBattery;
    return tests;
}

bool SupportsNotificationsThread::pause(int milliseconds) const
{
    return sleepUnlessStopped(milliseconds, [this] { return bool(m_stopRequested); });
}

bool SupportsNotificationsThread::retryWhileBusy(const std::function<Code()>& attempt) const
{
    for (int tried = 1;; ++tried) {
        const Code code = attempt();
        if (code != ESARV_CONNECTION_BUSY || tried == kAttempts)
            return succeeded(code);
        if (!pause(phoneDelays().sessionRetry + phoneDelays().notificationProbe))
            return false;
    }
}

bool SupportsNotificationsThread::probeCalls(std::uint32_t medium) const
{
    return retryWhileBusy([&] {
        std::uint32_t media = medium;
        CallHandle handle = nullptr;
        const Code code = CCAPI_OpenHandle(wide(m_serial), &media, 0, &handle);
        if (handle)
            CCAPI_CloseHandle(handle);
        return code;
    });
}

bool SupportsNotificationsThread::probeMessages(std::uint32_t medium)
{
    return retryWhileBusy([&] {
        std::uint32_t media = medium;
        CAHandle handle = nullptr;
        Code code = DAOpenCA(wide(m_serial), &media, CA_TARGET_SMS_MESSAGES, &handle);
        if (failed(code))
            return code;
        code = CARegisterNotifyIF(handle, kProbeNotifications, this);
        if (succeeded(code))
            CARegisterNotifyIF(handle, kUnregister, this);
        DACloseCA(handle);
        return code;
    });
}

bool SupportsNotificationsThread::probeBattery(std::uint32_t medium) const
{
    return retryWhileBusy([&] {
        std::uint32_t media = medium;
        DIHandle handle = nullptr;
        Code code = DIAPI_OpenHandle(wide(m_serial), &media, 0, &handle);
        if (succeeded(code)) {
            std::uint32_t level = 0;
            std::uint32_t powerStatus = 0;
            code = DIAPI_GetBatteryInfo(handle, 0, &level, &powerStatus);
        }
        if (handle)
            DIAPI_CloseHandle(handle);
        return code;
    });
}

} // namespace harvane
