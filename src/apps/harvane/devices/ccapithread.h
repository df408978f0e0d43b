#pragma once

#include "harvane/devices/phonesessionthread.h"

#include "phone/api/calls.h"

#include <atomic>

namespace harvane {

/// Keeps a call-control session with one phone: announces incoming calls and their end, and
/// answers or releases the current call when asked.
class CCAPIThread : public PhoneSessionThread, public phone::ICCAPINotify
{
    Q_OBJECT

public:
    CCAPIThread(QString serial, QObject* parent);
    ~CCAPIThread() override;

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
    phone::Code openHandle() override;
    phone::Code closeHandle() override;
    bool hasHandle() const override { return m_callHandle != nullptr; }
    bool notificationsWanted() const override { return callNotificationsEnabled(); }
    bool reopensAfterConnectionChange() const override { return callNotificationsEnabled(); }
    bool handlePhoneEvent(int type) override;

private:
    void endCall();
    void answerCall();

    /// The incoming call's id: set on the layer's notice thread, read on the call thread.
    std::atomic<std::uint8_t> m_callID = 0;
    phone::CallHandle m_callHandle = nullptr;
};

} // namespace harvane
