#include "harvane/devices/servicesthread.h"

#include "harvane/base/util.h"
#include "harvane/devices/supportmanager.h"

#include "phone/api/devices.h"
#include "phone/info/confserverclient.h"

#include <algorithm>
#include <array>

namespace harvane {

ServicesThread::ServicesThread(QString serial, QString model, quint32 deviceType,
                               bool supportChecked, bool supportNeeded)
    : m_serial(std::move(serial))
    , m_model(std::move(model))
    , m_deviceType(deviceType)
    , m_supportChecked(supportChecked)
    , m_supportNeeded(supportNeeded)
{}

ServicesThread::~ServicesThread() = default;

bool ServicesThread::isFirstServiceBuiltIn(quint32 deviceType, const QString& generation)
{
    const bool smart =
        deviceType == phone::kDeviceTypeEarlySmart || deviceType == phone::kDeviceTypeSmart;
    return smart && generation.trimmed() == u"3.2";
}

void ServicesThread::run()
{
    emit Sig_supportChecked(m_supportChecked ? m_supportNeeded : checkServices());
}

bool ServicesThread::checkServices() const
{
    std::array<bool, 6> needed{};
    QellSupportManager::checkDeviceServices(m_serial, &needed[0], &needed[1], &needed[2],
                                            &needed[3], &needed[4], &needed[5], false);
    {
        const phone::CConfServerClient client(QellUtil::uiManufacturer());
        if (isFirstServiceBuiltIn(m_deviceType,
                                  client.getDeviceValue(m_model, m_serial, "Generation")))
            needed[0] = false;
    }
    return std::ranges::any_of(needed, [](bool flag) { return flag; });
}

} // namespace harvane
