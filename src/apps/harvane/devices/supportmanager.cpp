#include "harvane/devices/supportmanager.h"

#include "harvane/base/util.h"
#include "harvane/devices/supportinstallthread.h"
#include "harvane/mainwindow/mainwindow.h"

#include "phone/api/conversions.h"
#include "phone/scoped.h"
#include "platform/abandonedthread.h"

#include <span>

namespace harvane {
namespace {

using namespace phone;

/// How long the manager's end waits for an installation before it leaves it to end by itself.
constexpr int kEndWait = 200;

// The device types whose services the check looks at.
constexpr std::uint32_t kCheckedDeviceTypes[] = {kDeviceTypeEarlySmart, kDeviceTypeSmart, 0x2001000,
                                                 0x2000100};

struct ServiceFlag
{
    std::uint32_t type;
    int output;
};

constexpr ServiceFlag kServiceFlags[] = {
    {0x4000, 0}, {0x5000, 1}, {0x9000, 3}, {0xA000, 4}, {0xB000, 5},
};

bool isCheckedType(std::uint32_t deviceType)
{
    return std::ranges::find(kCheckedDeviceTypes, deviceType) != std::end(kCheckedDeviceTypes);
}

} // namespace

QellSupportManager::QellSupportManager() = default;

QellSupportManager::~QellSupportManager()
{
    if (!m_thread)
        return;
    m_thread->cancel();
    m_thread->disconnect(this);
    if (m_thread->wait(kEndWait)) {
        delete m_thread.data();
    } else {
        m_thread->setParent(nullptr);
        platform::abandonThread(m_thread.data());
    }
}

void QellSupportManager::installSupport(const QString& serial)
{
    m_waitingSerials.append(serial);
    if (!m_thread)
        startNextInstallation();
}

void QellSupportManager::startNextInstallation()
{
    if (m_waitingSerials.isEmpty())
        return;
    auto* thread = new QellSupportInstallThread(this);
    m_thread = thread;
    thread->setSerial(m_waitingSerials.takeFirst());
    connect(thread, &QellSupportInstallThread::Sig_SupportUpToDate, this,
            &QellSupportManager::tellOutcome);
    connect(thread, &QellSupportInstallThread::Sig_showBusyDialog, this,
            &QellSupportManager::Sig_showBusyDialog);
    connect(thread, &QellSupportInstallThread::Sig2_SupportUpToDate, this,
            &QellSupportManager::Sig_FinishedInstallation);
    connect(thread, &QThread::finished, this, [this, thread] { installationEnded(thread); });
    m_installing = true;
    thread->start(QThread::InheritPriority);
}

void QellSupportManager::installationEnded(QellSupportInstallThread* thread)
{
    thread->deleteLater();
    m_thread = nullptr;
    startNextInstallation();
}

bool QellSupportManager::isInstalling() const
{
    return m_installing;
}

void QellSupportManager::tellOutcome(const QString& message, bool success)
{
    // The thread may still be finishing, but for the user the installation ends here: a click
    // right after the message has been read is answered as it is without an installation.
    m_installing = false;
    if (QellMainWindow* window = QellUtil::mainWindow())
        window->showHarvaneSupportMessage(message, success);
}

void QellSupportManager::cancel()
{
    if (m_thread)
        m_thread->cancel();
}

bool QellSupportManager::checkDeviceServices(const QString& serial, bool* first, bool* second,
                                             bool* third, bool* fourth, bool* fifth, bool* sixth,
                                             bool alternative)
{
    DMHandle handle = nullptr;
    if (failed(SARVOpenDM(&handle)))
        return false;
    const UniqueHandle<DMHandle, SARVCloseDM> session(handle);

    DeviceGeneralRecord general;
    void* generalRecord = &general;
    if (failed(SARVGetDeviceInfo(handle, wide(serial), kInfoGeneral, &generalRecord))
        || !isCheckedType(general.deviceType)) {
        SARVFreeDeviceInfoStructure(kInfoGeneral, &general);
        return false;
    }
    SARVFreeDeviceInfoStructure(kInfoGeneral, &general);

    Filled<DeviceServiceList, SARVFreeDeviceServiceInfoStructure> services;
    const std::uint32_t query = alternative ? kServiceQueryQuick : kServiceQueryFull;
    if (failed(SARVGetDeviceServiceInfo(handle, wide(serial), query, services.out())))
        return false;
    bool* const outputs[] = {first, second, third, fourth, fifth, sixth};
    for (const DeviceServiceRecord& service : std::span(services->services, services->count)) {
        if (service.status != kServiceNeedsInstall && service.status != kServiceNeedsUpdate)
            continue;
        for (const ServiceFlag& flag : kServiceFlags) {
            if (flag.type == service.type && outputs[flag.output])
                *outputs[flag.output] = true;
        }
    }
    if (third)
        *third = false;
    return true;
}

} // namespace harvane
