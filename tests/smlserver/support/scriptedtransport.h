#pragma once

// A transport whose phone is a script: each package that the server sends is answered with the
// next of a list of fixed messages, or with what a function makes of the package.

#include "syncapi/deviceconnection.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

namespace smlservertest {

class ScriptedTransport : public platform::Component<IDeviceConnection>
{
public:
    using Answer = std::function<QByteArray(const QByteArray& sent, int index)>;

    /// The first message arrives without being asked for, as package 1 of a phone-started
    /// session; each later one answers a package of the server.
    explicit ScriptedTransport(QByteArrayList messages);
    explicit ScriptedTransport(Answer answer, QByteArray first);

    const QByteArrayList& sent() const { return m_sent; }

    std::int16_t GetDeviceType() override { return kDeviceTypeOmaDs; }
    QString GetDeviceUniqueID() override { return u"350000000000009"_qs; }
    QString GetDeviceDisplayName() override { return u"Scripted phone"_qs; }
    QString GetDeviceFriendlyName_Unused() override { return {}; }
    std::int32_t SetDeviceFriendlyName_Unused(const QString&) override { return 1; }
    std::int16_t GetDataSupported() override { return 0x10; }
    std::int16_t DeviceRequiresPropInit() override { return 0; }
    std::int16_t GetAllowAddAsReplace() override { return 0; }
    std::uint32_t GetCustomClientOptions() override { return 0; }
    std::int16_t GetDataIsNonDelta() override { return 0; }
    std::uint32_t GetMaxEmailSize() override { return 0; }
    std::int16_t GetSMLVersion() override { return 0x12; }
    std::int16_t GetUseWBXML() override { return 0; }
    std::int32_t AllowClientConnections(std::int16_t) override { return 0; }
    std::int16_t ConnectionSupportsPropInit() override { return 0; }
    std::int32_t OpenConnectionSession(std::int16_t, std::int16_t) override { return 0; }
    std::int32_t CloseConnectionSession(std::int16_t) override { return 0; }
    QString GetConnectionTimings() override { return {}; }
    std::int16_t GetProgressOptions() override { return 0; }
    std::int16_t GetLogItemCount() override { return 3; }
    QString GetLogItemTitle(std::int16_t) override { return {}; }
    QString GetLogItemData(std::int16_t) override { return {}; }
    QString GetLastErrorText() override { return {}; }
    std::int32_t ClearLastErrorText() override { return 0; }
    std::int32_t LaunchProprietaryInitiation(const QString&, std::int16_t*) override;
    std::int32_t SetControlWindowHandle(std::int32_t) override { return 0; }
    std::int32_t SendData(QByteArray package, std::int16_t final) override;
    std::int32_t ReceiveData(QByteArray& package) override;
    std::int32_t IsConnected() override { return 0; }
    std::uint32_t GetSupportedPIMs() override { return 0; }
    std::uint32_t GetRunFlags() override { return 0; }
    bool TerminateMessageRequired() override { return false; }

private:
    Answer m_answer;
    QByteArrayList m_pending;
    QByteArrayList m_sent;
};

} // namespace smlservertest
