#pragma once

#include "phone/api/deviceinfo.h"

#include <QMutex>
#include <QThread>

namespace harvane {

/// Keeps a device-information session with one phone: reads the battery once the session opens,
/// then reports every change, telling when the battery is getting low. It runs its own event
/// loop and lives in its own thread.
class DIAPIThread : public QThread, public phone::IDIAPINotify
{
    Q_OBJECT

public:
    DIAPIThread(QString serial, QObject* parent);
    ~DIAPIThread() override;

    void stop();
    /// Opens or closes the session on the thread itself.
    void setNotificationsEnabled(bool enable);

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
    void run() override;
    bool event(QEvent* event) override;

private:
    phone::Code openHandle();
    phone::Code closeHandle();
    void stopSession();
    void reopenSession();
    void trySession();
    void switchNotifications(bool enable);

    const QString m_serial;
    int m_retriesLeft = 2;
    int m_timerId = 0;
    QMutex m_mutex;
    phone::DIHandle m_batteryHandle = nullptr;
};

} // namespace harvane
