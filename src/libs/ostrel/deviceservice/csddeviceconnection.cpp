#include "ostrel/deviceservice/csddeviceconnection.h"

#include "ostrel/deviceservice/phoneselectorwindow.h"

#include "phone/api/conversions.h"
#include "phone/api/devices.h"
#include "phone/info/csdconfigurationprovider.h"
#include "platform/messages/windowmessages.h"

#include <atomic>

namespace ostrel {

namespace {

/// The selector that the layer's callback posts to; 0 while there is none. The callback runs on
/// the layer's thread.
std::atomic<std::uint32_t> selectorHandle = 0;

bool isRefreshingEvent(std::uint32_t code)
{
    const std::uint32_t event = phone::deviceEventOf(code);
    return event == phone::kDeviceListUpdated || event == phone::kDeviceAdded
           || event == phone::kDeviceRemoved || event == phone::kDeviceUpdated;
}

} // namespace

CSDDeviceConnection::~CSDDeviceConnection()
{
    CloseDeviceConnection();
}

phone::Code CSDDeviceConnection::OpenDeviceConnection()
{
    phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return manager.error();
    m_manager.emplace(std::move(*manager));
    m_manager->listSuitePhones();

    const phone::Code registered = phone::SARVRegisterNotifyCallback(
        m_manager->handle(), phone::kRegister, &CSDDeviceConnection::DeviceNotifyCallback);
    m_callbackRegistered = phone::succeeded(registered);
    // A connection that hears of no change would go on listing the phones of its start.
    if (!m_callbackRegistered)
        m_manager.reset();
    return registered;
}

void CSDDeviceConnection::CloseDeviceConnection()
{
    SetSelector({});
    if (!m_manager)
        return;
    if (m_callbackRegistered)
        phone::SARVRegisterNotifyCallback(m_manager->handle(), phone::kUnregister,
                                          &CSDDeviceConnection::DeviceNotifyCallback);
    m_callbackRegistered = false;
    m_manager.reset();
}

void CSDDeviceConnection::SetSelector(platform::WindowHandle selector)
{
    selectorHandle = selector.value();
}

phone::Code CSDDeviceConnection::DeviceNotifyCallback(std::uint32_t code, const char16_t*)
{
    const platform::WindowHandle selector(selectorHandle.load());
    if (selector && isRefreshingEvent(code))
        platform::postMessage(selector, CPhoneSelectorWindow::kRefreshRequest);
    return phone::SARV_OK;
}

phone::Code CSDDeviceConnection::RefreshDevices()
{
    if (!m_manager)
        return phone::ESARV_UNKNOWN_ERROR;
    return phone::SARVRefreshDeviceList(m_manager->handle(), 0);
}

QString CSDDeviceConnection::GetDeviceName(const QString& serial) const
{
    return m_manager ? phone::GetDeviceName(*m_manager, serial) : QString();
}

std::vector<phone::DeviceEntry> CSDDeviceConnection::BuildDeviceList() const
{
    if (!m_manager)
        return {};
    return phone::BuildDeviceList(*m_manager, phone::CCSDConfigurationProvider());
}

} // namespace ostrel
