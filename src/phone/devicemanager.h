#pragma once

#include "phone/api/devices.h"
#include "phone/apiscope.h"
#include "phone/scoped.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace phone {

struct DeviceConnection
{
    std::uint32_t deviceId = 0;
    std::uint32_t media = 0;
    QString deviceName;
    QString address;
    std::uint32_t state = 0;
};

struct KAVREL_EXPORT Device
{
    QString serial;
    QString friendlyName;
    QString model;
    QString manufacturer;
    std::vector<DeviceConnection> connections;

    /// The largest media code of its connections, which is the fastest; 0 without any.
    std::uint32_t bestMedia() const;
};

/// A session of device management, with the family initialised for as long as it lives.
class KAVREL_EXPORT DeviceManager
{
public:
    static Result<DeviceManager> open();

    DMHandle handle() const { return m_handle.get(); }

    Result<std::vector<Device>> devices() const;
    Result<Device> device(const QString& serial) const;

    /// The name in the phone's general information; empty when it gives none.
    Result<QString> name(const QString& serial) const;
    /// The device type and its detail.
    Result<DeviceTypeRecord> type(const QString& serial) const;
    Result<DeviceCapabilityRecord> capabilities(const QString& serial) const;
    /// Empty for a name that the phone does not know.
    Result<QString> property(const QString& serial, const QString& name,
                             std::uint32_t type = kPropertyValue) const;
    /// An icon file that shows the phone ("DEV") or another of its memories.
    Result<QByteArray> icon(const QString& serial, const QString& memoryType) const;

    Result<Registration> listen(IDMAPIDeviceNotify* listener) const;

    /// From now on lists only the phones of the manufacturers that the suite's phone-info library
    /// names; every phone while it names none or cannot be loaded.
    void listSuitePhones() const;

private:
    DeviceManager(ApiScope api, DMHandle handle);

    ApiScope m_api;
    UniqueHandle<DMHandle, SARVCloseDM> m_handle;
};

/// The phones that are connected now.
KAVREL_EXPORT Result<std::vector<Device>> connectedDevices();

/// Whether the phone of that serial number is among them; false when none can be listed.
KAVREL_EXPORT bool isConnected(const QString& serial);

} // namespace phone
