#include "harvane/devices/supportinstallthread.h"

#include "phone/api/conversions.h"
#include "phone/scoped.h"

#include <span>

namespace harvane {
namespace {

using namespace phone;

bool isInstallable(const DeviceServiceRecord& service)
{
    return service.status == kServiceNeedsInstall || service.status == kServiceNeedsUpdate;
}

} // namespace

QellSupportInstallThread::QellSupportInstallThread(QObject* parent)
    : QThread(parent)
{}

QellSupportInstallThread::~QellSupportInstallThread() = default;

void QellSupportInstallThread::setSerial(const QString& serial)
{
    QMutexLocker locker(&m_lock);
    m_serial = serial;
}

void QellSupportInstallThread::cancel()
{
    m_cancel = true;
}

Code QellSupportInstallThread::OnServiceNotify(std::uint32_t, std::uint32_t, std::uint32_t)
{
    return m_cancel ? ESARV_CANCELLED : SARV_OK;
}

void QellSupportInstallThread::run()
{
    QString serial;
    {
        QMutexLocker locker(&m_lock);
        serial = m_serial;
    }
    DMHandle handle = nullptr;
    SARVOpenDM(&handle);
    const Code result = installServices(handle, serial);
    SARVCloseDM(handle);

    const bool success = result == SARV_OK && !m_cancel;
    emit Sig_SupportUpToDate(success ? tr("Harvane support is up to date")
                                     : tr("Harvane support installation failed"),
                             success);
    emit Sig2_SupportUpToDate(serial, success);
}

/// The codes of all installations, or'ed; the query's own when it fails.
Code QellSupportInstallThread::installServices(DMHandle handle, const QString& serial)
{
    Filled<DeviceServiceList, SARVFreeDeviceServiceInfoStructure> services;
    Code result = SARVGetDeviceServiceInfo(handle, wide(serial), kServiceQueryFull, services.out());
    if (failed(result))
        return result;
    for (const DeviceServiceRecord& service : std::span(services->services, services->count)) {
        if (m_cancel)
            break;
        if (!isInstallable(service))
            continue;
        emit Sig_showBusyDialog();
        result |= SARVInstallDeviceService(handle, wide(serial), kInstallWithListener, service.name,
                                           static_cast<IDMAPIDeviceServiceNotify*>(this));
    }
    return result;
}

} // namespace harvane
