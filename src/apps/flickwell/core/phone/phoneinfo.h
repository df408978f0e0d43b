#pragma once

#include "flickwell/core/base/apibase.h"
#include "phone/devicemanager.h"
#include "phone/filesession.h"

#include <memory>
#include <optional>
#include <vector>

namespace flickwell::Kavrel_API {

/// A phone as PhoneManagement listed it.
class PhoneInfo : public API_Base
{
    Q_OBJECT

public:
    /// Opens the phone's file system and asks for its type.
    PhoneInfo(const phone::DeviceManager& manager, phone::Device device);

    const QString& serialNumber() const { return m_device.serial; }
    const QString& friendlyName() const { return m_device.friendlyName; }
    const QString& model() const { return m_device.model; }
    const QString& manufacturer() const { return m_device.manufacturer; }
    std::uint32_t highestMediaType() const { return m_device.bestMedia(); }
    std::uint32_t mediaTypeSum() const;

    /// The detail of the device type, and the type itself; 0 when the phone did not tell.
    std::uint32_t deviceValue() const { return m_type.detail; }
    std::uint32_t generalValue() const { return m_type.deviceType; }

    /// Null, after a report, when it cannot be opened.
    const phone::FileSession* openFileSystem();

private:
    phone::Device m_device;
    phone::DeviceTypeRecord m_type;
    std::optional<phone::FileSession> m_fileSystem;
};

struct PhonesInfo
{
    PhoneInfo* findBySerial(const QString& serial) const;
    /// The first phone on a cable, else the one with the fastest connection.
    PhoneInfo* phoneWithHighestMedia() const;

    std::vector<std::unique_ptr<PhoneInfo>> phones;
};

} // namespace flickwell::Kavrel_API
