#include "flickwell/core/phone/phonemanagement.h"

namespace flickwell::Kavrel_API {
namespace {

constexpr phone::Code kOldestUsableVersion = 30;

} // namespace

PhoneManagement::PhoneManagement()
{
    if (!checkResult(
            m_deviceApi.code(),
            QObject::tr(
                "Failed to initialize Harvane Connectivity Device Management component."))) {
        reportOldVersion();
        return;
    }

    checkResult(m_fileApi.emplace(phone::Api::Files).code(),
                QObject::tr("Failed to initialize Harvane Connectivity File System component."));
    if (auto manager = phone::DeviceManager::open()) {
        m_manager = std::move(*manager);
    } else {
        checkResult(
            manager.error(),
            QObject::tr("Failed to open Harvane Connectivity Device Management connection."));
    }
}

void PhoneManagement::reportOldVersion()
{
    const phone::Code version = phone::DMAPI_GetAPIVersion();
    if (phone::succeeded(version) && version < kOldestUsableVersion) {
        checkResult(phone::ESARV_API_NOT_FOUND,
                    QObject::tr("Incompatible Harvane Connectivity Device Management version %1.")
                        .arg(version));
    }
}

void PhoneManagement::refreshDeviceList()
{
    if (m_manager) {
        checkResult(phone::SARVRefreshDeviceList(m_manager->handle(), 0),
                    QObject::tr("Phone list refresh failed."));
    }
}

bool PhoneManagement::getDevices(PhonesInfo& list)
{
    list.phones.clear();
    if (!m_manager)
        return false;

    auto devices = m_manager->devices();
    if (!devices)
        return checkResult(devices.error(), QObject::tr("Failed to retrieve phone information."));
    for (phone::Device& device : *devices)
        list.phones.push_back(std::make_unique<PhoneInfo>(*m_manager, std::move(device)));
    return !list.phones.empty();
}

void PhoneManagement::startListening()
{
    stopListening();
    if (!m_manager)
        return;
    m_notify = std::make_unique<CDeviceNotify>(this);
    if (auto registration = m_manager->listen(m_notify.get()))
        m_registration = std::move(*registration);
    else
        checkResult(registration.error(), QObject::tr("Internal error occurred."));
}

void PhoneManagement::stopListening()
{
    m_registration.reset();
    m_notify.reset();
}

} // namespace flickwell::Kavrel_API
