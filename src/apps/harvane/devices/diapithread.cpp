#include "harvane/devices/diapithread.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/phonetypes.h"

#include "phone/api/conversions.h"

namespace harvane {

using namespace phone;

DIAPIThread::DIAPIThread(QString serial, QObject* parent)
    : PhoneSessionThread(std::move(serial), Api::DeviceInfo, parent)
{}

DIAPIThread::~DIAPIThread() = default;

bool DIAPIThread::batteryNotificationsEnabled()
{
    QellSettings* settings = QellUtil::settings();
    return settings && settings->values("Notifications", "NotifyBattery").toInt() > 0;
}

bool DIAPIThread::isLow(quint32 level, quint32 powerStatus)
{
    return level >= 1 && level <= kLowBatteryLevel && powerStatus == kOnBattery;
}

Code DIAPIThread::openHandle()
{
    std::uint32_t media = kMediaAny;
    if (const Code opened = DIAPI_OpenHandle(wide(serial()), &media, 0, &m_batteryHandle);
        failed(opened)) {
        m_batteryHandle = nullptr;
        return opened;
    }
    std::uint32_t level = 0;
    std::uint32_t powerStatus = 0;
    Code code = DIAPI_GetBatteryInfo(m_batteryHandle, 0, &level, &powerStatus);
    if (succeeded(code))
        code = DIAPI_RegisterNotifyIF(m_batteryHandle, kRegister, kBatteryNotifications, this);
    if (failed(code)) {
        DIAPI_CloseHandle(m_batteryHandle);
        m_batteryHandle = nullptr;
        return code;
    }
    emit Sig_Battery(level, powerStatus, false, isLow(level, powerStatus));
    emit Sig_DIAPI_Supported(true);
    return SARV_OK;
}

Code DIAPIThread::closeHandle()
{
    if (!m_batteryHandle)
        return SARV_OK;
    DIAPI_RegisterNotifyIF(m_batteryHandle, kUnregister, kBatteryNotifications, this);
    const Code closed = DIAPI_CloseHandle(m_batteryHandle);
    m_batteryHandle = nullptr;
    return closed;
}

Code DIAPIThread::OnBatteryNotify(std::uint32_t, std::uint32_t level, std::uint32_t powerStatus)
{
    emit Sig_Battery(level, powerStatus, true, isLow(level, powerStatus));
    return SARV_OK;
}

Code DIAPIThread::OnConnectionLost()
{
    requestStop();
    return SARV_OK;
}

} // namespace harvane
