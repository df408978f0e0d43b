#pragma once

// A transport over a virtual phone, with the phone connected as the device service would connect
// it: the model's record completed by the configuration server, the device object filled from the
// phone, and the helper and control windows recorded.

#include "recorder.h"

#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/transport/connectionmonitor.h"
#include "quenlo2/transport/deviceconnection.h"
#include "quenlo2/transport/sarvelconnectionhandler.h"

#include "support/phone/virtualphone.h"

#include <gtest/gtest.h>

/// The phone, its transport and the windows that the transport tells.
class PhoneLink
{
public:
    explicit PhoneLink(const QString& model = QStringLiteral("KV-500"));
    /// Over the phone of that serial that another process made and removes.
    PhoneLink(const QString& model, const QString& serial);
    ~PhoneLink();
    PhoneLink(const PhoneLink&) = delete;
    PhoneLink& operator=(const PhoneLink&) = delete;

    /// Connects the virtual phone; false when its model is not supported.
    bool connectPhone();

    support::VirtualPhone m_phone;
    QString m_model;
    MessageRecorder m_helper;
    MessageRecorder m_control;
    quenlo2::CDeviceSupport m_support;
    quenlo2::CSarvelConnectionHandler m_handler;
    quenlo2::CConnectionMonitor m_monitor{m_helper.handle()};
    platform::ComponentPtr<quenlo2::CDeviceConnection> m_transport;

private:
    void startTheTransport();
};

class PhoneTransport : public testing::Test, public PhoneLink
{
};

/// The server's request to the phone to open a session, as a SyncML 1.1 message.
QByteArray contactsAlert(const QString& phoneSerial);
