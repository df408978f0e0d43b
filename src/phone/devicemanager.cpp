#include "phone/devicemanager.h"

#include "phone/api/conversions.h"
#include "phone/info/ketlreaders.h"

#include <span>

namespace phone {
namespace {

Device toDevice(const PhoneDeviceRecord& record)
{
    Device device{fromWide(record.serialNumber),
                  fromWide(record.friendlyName),
                  fromWide(record.model),
                  fromWide(record.manufacturer),
                  {}};
    for (const PhoneConnectionRecord& connection :
         std::span(record.connections, record.connectionCount)) {
        device.connections.push_back({connection.deviceId, connection.media,
                                      fromWide(connection.deviceName), fromWide(connection.address),
                                      connection.state});
    }
    return device;
}

/// Has `record` filled, and answers what `take` makes of it before it is freed.
template<typename Value, typename Record, typename Take>
Result<Value> query(DMHandle handle, const QString& serial, Record record, Take take)
{
    void* address = &record;
    if (const Code code = SARVGetDeviceInfo(handle, wide(serial), Record::kKind, &address);
        failed(code))
        return code;
    Result<Value> value = take(record);
    SARVFreeDeviceInfoStructure(Record::kKind, &record);
    return value;
}

} // namespace

std::uint32_t Device::bestMedia() const
{
    std::uint32_t best = 0;
    for (const DeviceConnection& connection : connections)
        best = std::max(best, connection.media);
    return best;
}

DeviceManager::DeviceManager(ApiScope api, DMHandle handle)
    : m_api(std::move(api))
    , m_handle(handle)
{}

Result<DeviceManager> DeviceManager::open()
{
    ApiScope api(Api::Devices);
    if (!api)
        return api.code();
    DMHandle handle = nullptr;
    if (const Code code = SARVOpenDM(&handle); failed(code))
        return code;
    return DeviceManager(std::move(api), handle);
}

Result<std::vector<Device>> DeviceManager::devices() const
{
    std::uint32_t count = 0;
    if (const Code code = SARVGetDeviceCount(handle(), &count); failed(code))
        return code;
    std::vector<Device> devices;
    if (count == 0)
        return devices;

    std::vector<PhoneDeviceRecord> records(count);
    if (const Code code = SARVGetDevices(handle(), &count, records.data()); failed(code))
        return code;
    for (const PhoneDeviceRecord& record : std::span(records).first(count))
        devices.push_back(toDevice(record));
    SARVFreeDeviceStructure(count, records.data());
    return devices;
}

Result<Device> DeviceManager::device(const QString& serial) const
{
    PhoneDeviceRecord record;
    if (const Code code = SARVGetDevice(handle(), wide(serial), &record); failed(code))
        return code;
    Device device = toDevice(record);
    SARVFreeDeviceStructure(1, &record);
    return device;
}

Result<QString> DeviceManager::name(const QString& serial) const
{
    return query<QString>(
        handle(), serial, DeviceGeneralRecord(),
        [](const DeviceGeneralRecord& general) { return fromWide(general.name); });
}

Result<DeviceTypeRecord> DeviceManager::type(const QString& serial) const
{
    return query<DeviceTypeRecord>(handle(), serial, DeviceTypeRecord(), std::identity());
}

Result<DeviceCapabilityRecord> DeviceManager::capabilities(const QString& serial) const
{
    return query<DeviceCapabilityRecord>(handle(), serial, DeviceCapabilityRecord(),
                                         std::identity());
}

Result<QString> DeviceManager::property(const QString& serial, const QString& name,
                                        std::uint32_t type) const
{
    DeviceProperty property{.type = type, .name = wide(name)};
    const DevicePropertyList list{.count = 1, .properties = &property};
    return query<QString>(handle(), serial, list, [&](const auto&) -> Result<QString> {
        if (property.status != SARV_OK)
            return property.status;
        return fromWide(property.value);
    });
}

Result<QByteArray> DeviceManager::icon(const QString& serial, const QString& memoryType) const
{
    const PhoneDeviceInfoRecord request{.memoryType = wide(memoryType)};
    return query<QByteArray>(handle(), serial, request, [](const PhoneDeviceInfoRecord& icon) {
        return fromBytes(icon.data, icon.dataLength);
    });
}

Result<Registration> DeviceManager::listen(IDMAPIDeviceNotify* listener) const
{
    return registerListener(SARVRegisterDMNotifyIF, handle(), listener);
}

void DeviceManager::listSuitePhones() const
{
    CKetl2InfoReader phoneInfo;
    phoneInfo.ReadKetl(nullptr);
    for (const char16_t* name = phoneInfo.GetFirstPhoneManufacturer(); name;
         name = phoneInfo.GetNextPhoneManufacturer())
        SARVSetDeviceListOption(handle(), kListManufacturer, name);
}

Result<std::vector<Device>> connectedDevices()
{
    const auto manager = DeviceManager::open();
    if (!manager)
        return manager.error();
    return manager->devices();
}

bool isConnected(const QString& serial)
{
    const auto manager = DeviceManager::open();
    return manager && !serial.isEmpty() && manager->device(serial);
}

} // namespace phone
