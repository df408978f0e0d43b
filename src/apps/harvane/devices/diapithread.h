#pragma once

#include "harvane/devices/phonesessionthread.h"

#include "phone/api/deviceinfo.h"

namespace harvane {

/// Keeps a device-information session with one phone: reads the battery once the session opens,
/// then reports every change, telling when the battery is getting low.
class DIAPIThread : public PhoneSessionThread, public phone::IDIAPINotify
{
    Q_OBJECT

public:
    DIAPIThread(QString serial, QObject* parent);
    ~DIAPIThread() override;

    /// Whether "NotifyBattery" of "Notifications" is a number above 0.
    static bool batteryNotificationsEnabled();
    /// On battery, from 1 to 14.
    static bool isLow(quint32 level, quint32 powerStatus);

    // IDIAPINotify, on a thread of the layer.
    phone::Code OnBatteryNotify(std::uint32_t reserved, std::uint32_t level,
                                std::uint32_t powerStatus) override;
    phone::Code OnNetworkLevelNotify(std::uint32_t, std::uint32_t) override { return 0; }
    phone::Code OnOperatorNotify(std::uint32_t, std::uint32_t) override { return 0; }
    phone::Code OnConnectionLost() override;

signals:
    void Sig_DIAPI_Supported(bool isSupported);
    void Sig_Battery(quint32 dwBatteryLevel, quint32 dwPowerStatus, bool forward = false,
                     bool possibleLowBattery = false);
    void Sig_LinkConnectionLost();

protected:
    phone::Code openHandle() override;
    phone::Code closeHandle() override;
    bool hasHandle() const override { return m_batteryHandle != nullptr; }
    bool notificationsWanted() const override { return batteryNotificationsEnabled(); }
    void sessionUnavailable() override { emit Sig_DIAPI_Supported(false); }
    bool hasPhone() const override { return !serial().isEmpty(); }

private:
    phone::DIHandle m_batteryHandle = nullptr;
};

} // namespace harvane
