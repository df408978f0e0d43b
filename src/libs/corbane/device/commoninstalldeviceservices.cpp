#include "corbane/device/commoninstalldeviceservices.h"

#include "corbane/services/texts.h"
#include "phone/api/conversions.h"
#include "phone/devicemanager.h"

#include <QCoreApplication>

#include <span>

namespace {

/// The layer's callback carries no context.
std::atomic<CCommonInstallDeviceServices*> g_current = nullptr;

} // namespace

CCommonInstallDeviceServices::CCommonInstallDeviceServices(QWidget* owner)
    : m_mayTellOwner(owner != nullptr)
{
    g_current = this;
}

CCommonInstallDeviceServices::~CCommonInstallDeviceServices()
{
    wait();
    CCommonInstallDeviceServices* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

std::uint32_t CCommonInstallDeviceServices::Install(const QString& serial)
{
    if (serial.isEmpty())
        return static_cast<std::uint32_t>(phone::ESARV_BAD_ARGUMENT);

    m_serial = serial;
    start();
    return 0;
}

void CCommonInstallDeviceServices::run()
{
    const auto devices = phone::DeviceManager::open();
    if (!devices || neededServices(devices->handle(), phone::kServiceQueryQuick).isEmpty())
        return;

    // A service may be listed once for each of its components, and one installation serves all.
    QString lastInstalled;
    for (const QString& service : neededServices(devices->handle(), phone::kServiceQueryFull)) {
        if (service != lastInstalled && install(devices->handle(), service))
            lastInstalled = service;
    }
}

QStringList CCommonInstallDeviceServices::neededServices(phone::DMHandle session,
                                                         std::uint32_t query) const
{
    phone::Filled<phone::DeviceServiceList, phone::SARVFreeDeviceServiceInfoStructure> list;
    const phone::Code code =
        phone::SARVGetDeviceServiceInfo(session, phone::wide(m_serial), query, list.out());
    if (phone::failed(code))
        return {};

    QStringList names;
    for (const phone::DeviceServiceRecord& service : std::span(list->services, list->count)) {
        const QString name = phone::fromWide(service.name);
        if (service.status != phone::kServiceCurrent && service.status != phone::kServiceUnavailable
            && !name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

bool CCommonInstallDeviceServices::install(phone::DMHandle session, const QString& service) const
{
    const phone::DeviceServiceCallback callback = &DM_DeviceServiceInstallCallback;
    return phone::succeeded(
        phone::SARVInstallDeviceService(session, phone::wide(m_serial), phone::kInstallWithCallback,
                                        phone::wide(service), reinterpret_cast<void*>(callback)));
}

phone::Code CCommonInstallDeviceServices::DM_DeviceServiceInstallCallback(std::uint32_t status,
                                                                          std::uint32_t /*done*/,
                                                                          std::uint32_t /*total*/)
{
    if (CCommonInstallDeviceServices* current = g_current)
        current->handleCallBack(status);
    return phone::SARV_OK;
}

void CCommonInstallDeviceServices::handleCallBack(std::uint32_t status)
{
    if (status != phone::kInstallAcceptOnPhone || !m_mayTellOwner.exchange(false))
        return;

    emit Sig_DeviceServicesMessage(
        corbane::applicationTitle(),
        QCoreApplication::translate("Error message",
                                    "A needed service is not installed on the phone.\n"
                                    "Accept the installation on the phone display.",
                                    "Error message: A needed service is not installed on the "
                                    "phone.\nAccept the installation on the phone display."));
}
