#pragma once

// Device management (DMAPI): which phones are connected, and what they are.

#include "phone/api/common.h"

#include <array>

namespace phone {

using DMHandle = struct OpaqueDeviceManager*;

inline constexpr std::uint32_t kDeviceApiVersion = 36;

/// SARVSetDeviceListOption: adds a manufacturer to those listed. With none, all are listed.
inline constexpr std::uint32_t kListManufacturer = 1;

/// PhoneConnectionRecord::state of a cable whose phone is in a mode without phone services.
inline constexpr std::uint32_t kConnectionWrongUsbMode = 8;

struct PhoneConnectionRecord
{
    std::uint32_t deviceId = 0; ///< Unique, stable and below 65536.
    std::uint32_t media = 0;
    char16_t* deviceName = nullptr; ///< What the phone calls itself on this connection: its model.
    char16_t* address = nullptr;
    std::uint32_t state = 0;
};

struct PhoneDeviceRecord
{
    char16_t* serialNumber = nullptr;
    char16_t* friendlyName = nullptr;
    char16_t* model = nullptr;
    char16_t* manufacturer = nullptr;
    std::uint32_t connectionCount = 0;
    PhoneConnectionRecord* connections = nullptr;
};

// What happened to a phone: the code of a DeviceCallback, and the low half of a status word.
inline constexpr std::uint32_t kDeviceListUpdated = 0;
inline constexpr std::uint32_t kDeviceAdded = 1;
inline constexpr std::uint32_t kDeviceRemoved = 2;
inline constexpr std::uint32_t kDeviceUpdated = 4;

// The kind of change in the status word of an updated phone.
inline constexpr std::uint32_t kChangeConnectionAdded = 1;
inline constexpr std::uint32_t kChangeConnectionRemoved = 2;
inline constexpr std::uint32_t kChangeRenamed = 4;

constexpr std::uint32_t deviceStatus(std::uint32_t event, std::uint32_t change, std::uint32_t media)
{
    return event | change << 16 | media << 24;
}

constexpr std::uint32_t deviceEventOf(std::uint32_t status)
{
    return status & 0xFFFF;
}

constexpr std::uint32_t deviceChangeOf(std::uint32_t status)
{
    return status >> 16 & 0xFF;
}

constexpr std::uint32_t deviceMediaOf(std::uint32_t status)
{
    return status >> 24;
}

class KAVREL_EXPORT IDMAPIDeviceNotify
{
public:
    virtual void OnDeviceListUpdated() = 0;
    virtual void OnDeviceAdded(const char16_t* serial, std::uint32_t status) = 0;
    virtual void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) = 0;
    virtual void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) = 0;

protected:
    ~IDMAPIDeviceNotify() = default;
};

using DeviceCallback = Code (*)(std::uint32_t code, const char16_t* serial);

// Device types.
inline constexpr std::uint32_t kDeviceTypeBasic = 0x1000001;
inline constexpr std::uint32_t kDeviceTypeEarlySmart = 0x2000010;
inline constexpr std::uint32_t kDeviceTypeSmart = 0x2000020;

// The kinds of SARVGetDeviceInfo. Each record names its own as `kKind`.
inline constexpr std::uint32_t kInfoGeneral = 0x10000;
inline constexpr std::uint32_t kInfoTypeDetail = 0x300000;
inline constexpr std::uint32_t kInfoProperties = 0x1000000;
inline constexpr std::uint32_t kInfoIcon = 0x10000000;
inline constexpr std::uint32_t kInfoCapabilities = 0x20000000;
inline constexpr std::uint32_t kInfoSoftwareUpdate = 0x40000000;

struct DeviceGeneralRecord
{
    static constexpr std::uint32_t kKind = kInfoGeneral;

    std::uint32_t size = sizeof(DeviceGeneralRecord);
    std::uint32_t deviceType = 0;
    char16_t* name = nullptr;
};

struct DeviceTypeRecord
{
    static constexpr std::uint32_t kKind = kInfoTypeDetail;

    std::uint32_t size = sizeof(DeviceTypeRecord);
    std::uint32_t deviceType = 0;
    std::uint32_t detail = 0;
};

/// The bit of a content word of DeviceCapabilityRecord that says the phone keeps such items.
inline constexpr std::uint32_t kSupported = 1;

// The bits of DeviceCapabilityRecord::notifications.
inline constexpr std::uint32_t kNotifiesCalls = 1;
inline constexpr std::uint32_t kNotifiesBattery = 2;
inline constexpr std::uint32_t kNotifiesMessages = 4;

struct DeviceCapabilityRecord
{
    static constexpr std::uint32_t kKind = kInfoCapabilities;

    std::uint32_t size = sizeof(DeviceCapabilityRecord);
    std::uint32_t contacts = 0;
    std::uint32_t groups = 0;
    std::uint32_t sms = 0;
    std::uint32_t mms = 0;
    std::uint32_t notifications = 0;
};

// DeviceProperty::type: the value itself; for a folder property, the type of its memory ("DEV")
// and its path without the last backslash.
inline constexpr std::uint32_t kPropertyValue = 1;
inline constexpr std::uint32_t kPropertyFolderMemory = 0x00607004;
inline constexpr std::uint32_t kPropertyFolderPath = 0x00507004;

struct DeviceProperty
{
    std::uint32_t size = sizeof(DeviceProperty);
    std::uint32_t type = kPropertyValue;
    const char16_t* name = nullptr; ///< The caller's.
    Code status = SARV_OK;
    char16_t* value = nullptr; ///< The layer's; empty for an unknown name.
};

struct DevicePropertyList
{
    static constexpr std::uint32_t kKind = kInfoProperties;

    std::uint32_t size = sizeof(DevicePropertyList);
    std::uint32_t count = 0;
    DeviceProperty* properties = nullptr; ///< The caller's.
};

/// The picture of a phone or of one of its memories: an icon file of six images, the fifth
/// disabled and the sixth normal.
struct PhoneDeviceInfoRecord
{
    static constexpr std::uint32_t kKind = kInfoIcon;

    std::uint32_t size = sizeof(PhoneDeviceInfoRecord);
    const char16_t* memoryType = nullptr; ///< The caller's.
    std::uint32_t dataLength = 0;
    std::uint8_t* data = nullptr;
};

struct SoftwareUpdateRecord
{
    static constexpr std::uint32_t kKind = kInfoSoftwareUpdate;

    std::uint32_t size = sizeof(SoftwareUpdateRecord);
    const char16_t* application = nullptr; ///< The caller's name and version.
    std::uint32_t timeout = 0;
    std::uint32_t available = 0; ///< Not 0 when there is new software for the phone.
};

// The queries of SARVGetDeviceServiceInfo.
inline constexpr std::uint32_t kServiceQueryFull = 0;
inline constexpr std::uint32_t kServiceQueryQuick = 0x1000;

// DeviceServiceRecord::status.
inline constexpr std::uint32_t kServiceCurrent = 1;
inline constexpr std::uint32_t kServiceUnavailable = 2;
inline constexpr std::uint32_t kServiceNeedsInstall = 4;
inline constexpr std::uint32_t kServiceNeedsUpdate = 8;

// What SARVInstallDeviceService is given to report to: an IDMAPIDeviceServiceNotify, or a
// DeviceServiceCallback.
inline constexpr std::uint32_t kInstallWithListener = 0x1000000;
inline constexpr std::uint32_t kInstallWithCallback = 0x2000000;

// The status that an installation reports.
inline constexpr std::uint32_t kInstallAcceptOnPhone = 0x100;
inline constexpr std::uint32_t kInstallProgress = 0x200;

struct DeviceServiceRecord
{
    std::uint32_t size = sizeof(DeviceServiceRecord);
    std::uint32_t type = 0;
    std::uint32_t status = 0;
    char16_t* name = nullptr; ///< What SARVInstallDeviceService takes.
};

struct DeviceServiceList
{
    std::uint32_t size = sizeof(DeviceServiceList);
    std::uint32_t count = 0;
    DeviceServiceRecord* services = nullptr;
};

class KAVREL_EXPORT IDMAPIDeviceServiceNotify
{
public:
    /// Any answer but 0 cancels the installation.
    virtual Code OnServiceNotify(std::uint32_t status, std::uint32_t done, std::uint32_t total) = 0;

protected:
    ~IDMAPIDeviceServiceNotify() = default;
};

using DeviceServiceCallback = Code (*)(std::uint32_t status, std::uint32_t done,
                                       std::uint32_t total);

struct ModemIdentifier
{
    std::array<std::uint8_t, 16> bytes{};
};

KAVREL_EXPORT Code DMAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code DMAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code DMAPI_GetAPIVersion();

KAVREL_EXPORT Code SARVOpenDM(DMHandle* handle);
KAVREL_EXPORT Code SARVCloseDM(DMHandle handle);
KAVREL_EXPORT Code SARVSetDeviceListOption(DMHandle handle, std::uint32_t option,
                                           const char16_t* value);
KAVREL_EXPORT Code SARVRefreshDeviceList(DMHandle handle, std::uint32_t options);
KAVREL_EXPORT Code SARVGetDeviceCount(DMHandle handle, std::uint32_t* count);
/// Fills the caller's array; `count` is its capacity going in and the number filled coming out.
KAVREL_EXPORT Code SARVGetDevices(DMHandle handle, std::uint32_t* count,
                                  PhoneDeviceRecord* devices);
KAVREL_EXPORT Code SARVGetDevice(DMHandle handle, const char16_t* serial,
                                 PhoneDeviceRecord* device);
/// Frees what the records point to, not the array.
KAVREL_EXPORT Code SARVFreeDeviceStructure(std::uint32_t count, PhoneDeviceRecord* devices);
KAVREL_EXPORT Code SARVRenameFriendlyName(DMHandle handle, const char16_t* serial,
                                          const char16_t* name);

KAVREL_EXPORT Code SARVRegisterNotifyCallback(DMHandle handle, std::uint32_t action,
                                              DeviceCallback callback);
KAVREL_EXPORT Code SARVRegisterDMNotifyIF(DMHandle handle, std::uint32_t action,
                                          IDMAPIDeviceNotify* listener);

/// Fills the record that `*record` points to. When that is null the layer allocates one, for the
/// general, type and capability kinds only.
KAVREL_EXPORT Code SARVGetDeviceInfo(DMHandle handle, const char16_t* serial, std::uint32_t kind,
                                     void** record);
/// Frees only what the layer made.
KAVREL_EXPORT Code SARVFreeDeviceInfoStructure(std::uint32_t kind, void* record);

KAVREL_EXPORT Code SARVGetDeviceServiceInfo(DMHandle handle, const char16_t* serial,
                                            std::uint32_t query, DeviceServiceList* list);
KAVREL_EXPORT Code SARVFreeDeviceServiceInfoStructure(DeviceServiceList* list);
/// `options` says what `receiver` is; a callback is passed as `reinterpret_cast<void*>(function)`.
KAVREL_EXPORT Code SARVInstallDeviceService(DMHandle handle, const char16_t* serial,
                                            std::uint32_t options, const char16_t* name,
                                            void* receiver);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code SARVSearchDevices(DMHandle handle, std::uint32_t options, std::uint32_t timeout,
                                     void* callback, std::uint32_t* count,
                                     PhoneConnectionRecord** connections);
KAVREL_EXPORT Code SARVFreeConnectionInfoStructures(std::uint32_t count,
                                                    PhoneConnectionRecord* connections);
KAVREL_EXPORT Code SARVChangeDeviceTrustedState(DMHandle handle, std::uint32_t state,
                                                const char16_t* address, const char16_t* password,
                                                void* reserved);
KAVREL_EXPORT Code SARVModemConfig(DMHandle handle, const char16_t* serial, std::uint32_t options,
                                   ModemIdentifier modem, std::uint32_t kind, void* data);
KAVREL_EXPORT Code SARVFreeModemConfigData(std::uint32_t kind, void* data);

} // namespace phone
