#pragma once

#include "phone/api/calls.h"

#include <QMutex>
#include <QThread>

namespace harvane {

/// Keeps a call-control session with one phone: announces incoming calls and their end, and
/// answers or releases the current call when asked. It runs its own event loop and lives in its
/// own thread, so that every request reaches it there.
class CCAPIThread : public QThread, public phone::ICCAPINotify
{
    Q_OBJECT

public:
    CCAPIThread(QString serial, QObject* parent);
    ~CCAPIThread() override;

    /// Asks the thread to close its session and end.
    void stop();

    /// Whether "NotifyCall" of "Notifications" is a number above 0.
    static bool callNotificationsEnabled();

    // ICCAPINotify, on a thread of the layer.
    phone::Code OnCallNotify(std::uint32_t reserved, std::uint32_t options, std::uint32_t cause,
                             const phone::CallInfo* call) override;
    phone::Code OnConnectionLost() override;

signals:
    void Sig_CCAPI_Handle(bool can_open);
    void Sig_Call(QString phone, QString number);
    void Sig_closeNotification(QString imei);

protected:
    void run() override;
    bool event(QEvent* event) override;

private:
    phone::Code openHandle();
    phone::Code closeHandle();
    void endCall();
    void answerCall();
    void stopSession();
    void reopenSession();
    void trySession();
    void switchNotifications(bool enable);
    void armTimer(int milliseconds);

    const QString m_serial;
    int m_retriesLeft = 2;
    int m_timerId = 0;
    std::uint8_t m_callID = 0;
    QMutex m_mutex;
    phone::CallHandle m_callHandle = nullptr;
};

} // namespace harvane
