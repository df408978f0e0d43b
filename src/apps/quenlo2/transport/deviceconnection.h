#pragma once

#include "syncapi/deviceconnection.h"

namespace quenlo2 {

class CConnectedDeviceObject;
class CConnectionHandler;
class CConnectionMonitor;
class CDeviceDetails;
class CDeviceSupport;

/// The transport object that the sync control server and the file-and-folder control get. It
/// owns no connection: every member goes to the monitor's handler, its phone, or the capability
/// record of the phone's model. The record is found once and kept until the next `Init`.
class CDeviceConnection : public platform::Component<IDeviceConnection>
{
public:
    CDeviceConnection() = default;

    /// For each run: the device lists and the monitor; forgets what it had found.
    void Init(CDeviceSupport* support, CConnectionMonitor* monitor);

    std::int16_t GetDeviceType() override;
    QString GetDeviceUniqueID() override;
    QString GetDeviceDisplayName() override;
    QString GetDeviceFriendlyName_Unused() override;
    std::int32_t SetDeviceFriendlyName_Unused(const QString& name) override;
    std::int16_t GetDataSupported() override;
    std::int16_t DeviceRequiresPropInit() override;
    std::int16_t GetAllowAddAsReplace() override;
    std::uint32_t GetCustomClientOptions() override;
    std::int16_t GetDataIsNonDelta() override;
    std::uint32_t GetMaxEmailSize() override;
    std::int16_t GetSMLVersion() override;
    std::int16_t GetUseWBXML() override;
    std::int32_t AllowClientConnections(std::int16_t allow) override;
    std::int16_t ConnectionSupportsPropInit() override;
    std::int32_t OpenConnectionSession(std::int16_t kind, std::int16_t phoneInitiated) override;
    std::int32_t CloseConnectionSession(std::int16_t unused) override;
    QString GetConnectionTimings() override;
    std::int16_t GetProgressOptions() override;
    std::int16_t GetLogItemCount() override;
    QString GetLogItemTitle(std::int16_t index) override;
    QString GetLogItemData(std::int16_t index) override;
    QString GetLastErrorText() override;
    std::int32_t ClearLastErrorText() override;
    std::int32_t LaunchProprietaryInitiation(const QString& text, std::int16_t* value) override;
    std::int32_t SetControlWindowHandle(std::int32_t window) override;
    std::int32_t SendData(QByteArray package, std::int16_t final) override;
    std::int32_t ReceiveData(QByteArray& package) override;
    std::int32_t IsConnected() override;
    std::uint32_t GetSupportedPIMs() override;
    std::uint32_t GetRunFlags() override;
    bool TerminateMessageRequired() override;

private:
    CConnectionHandler* handler();
    CConnectedDeviceObject* deviceObject();
    CDeviceDetails* record();

    CDeviceSupport* m_support = nullptr;
    CConnectionMonitor* m_monitor = nullptr;
    CDeviceDetails* m_record = nullptr;
    CConnectionHandler* m_handler = nullptr;
};

} // namespace quenlo2
