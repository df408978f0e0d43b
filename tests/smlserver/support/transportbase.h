#pragma once

// What the server engine's test transports answer alike: a SyncML 1.2 phone in text XML that
// is always there, keeps no log of its own and is started by no proprietary means. A transport
// gives what its phone says differently and how packages come and go.

#include "syncapi/deviceconnection.h"

#include "syncmodel/results.h"

#include <QString>

namespace smlservertest {

class TransportBase : public platform::Component<IDeviceConnection>
{
public:
    std::int16_t GetDeviceType() override { return kDeviceTypeOmaDs; }
    QString GetDeviceUniqueID() override { return u"350000000000009"_qs; }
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
    std::int32_t LaunchProprietaryInitiation(const QString&, std::int16_t* value) override
    {
        if (value)
            *value = 0;
        return syncmodel::E_FAIL;
    }
    std::int32_t SetControlWindowHandle(std::int32_t) override { return 0; }
    std::int32_t IsConnected() override { return 0; }
    std::uint32_t GetSupportedPIMs() override { return 0; }
    std::uint32_t GetRunFlags() override { return 0; }
    bool TerminateMessageRequired() override { return false; }
};

} // namespace smlservertest
