#include "harvane/phonepane/phoneupdatecheckthread.h"

#include "harvane/devices/device.h"
#include "phone/api/devices.h"

namespace harvane {

namespace {

constexpr std::uint32_t kDeviceManagementVersion = 36;
constexpr std::uint32_t kQueryTimeout = 30;
constexpr char16_t kAskingApplication[] = u"Harvane/7.1";

/// Whether the layer says that the phone has new software; false when it cannot be asked.
bool softwareAvailable(phone::DMHandle handle, const QString& serial)
{
    phone::SoftwareUpdateRecord query;
    query.application = kAskingApplication;
    query.timeout = kQueryTimeout;
    void* record = &query;
    if (phone::SARVGetDeviceInfo(handle, reinterpret_cast<const char16_t*>(serial.utf16()),
                                 phone::kInfoSoftwareUpdate, &record)
        != phone::SARV_OK)
        return false;
    const bool available = record && query.available != 0;
    phone::SARVFreeDeviceInfoStructure(phone::kInfoSoftwareUpdate, &query);
    return available;
}

} // namespace

QellPhoneUpdateCheckThread::QellPhoneUpdateCheckThread(QObject* parent)
    : QThread(parent)
{}

void QellPhoneUpdateCheckThread::setDevices(const QList<QPointer<QellDevice>>& devices)
{
    m_phones.clear();
    for (const QPointer<QellDevice>& device : devices)
        if (device)
            m_phones.append({device->serialNumber(), device->friendlyName()});
}

void QellPhoneUpdateCheckThread::run()
{
    QStringList names;
    if (phone::DMAPI_Initialize(kDeviceManagementVersion) == phone::SARV_OK) {
        phone::DMHandle handle = nullptr;
        if (phone::SARVOpenDM(&handle) == phone::SARV_OK && handle) {
            for (const Phone& phone : std::as_const(m_phones)) {
                if (isInterruptionRequested())
                    break;
                if (softwareAvailable(handle, phone.serial))
                    names.append(phone.friendlyName);
            }
            phone::SARVCloseDM(handle);
        }
        phone::DMAPI_Terminate();
    }
    if (!isInterruptionRequested())
        emit phoneSWCheckReady(names.join(u", "_qs));
}

} // namespace harvane
