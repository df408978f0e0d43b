#include "flickwell/core/phone/phoneinfo.h"

namespace flickwell::Kavrel_API {

PhoneInfo::PhoneInfo(const phone::DeviceManager& manager, phone::Device device)
    : m_device(std::move(device))
    , m_type(manager.type(m_device.serial).valueOr({}))
{
    openFileSystem();
}

std::uint32_t PhoneInfo::mediaTypeSum() const
{
    std::uint32_t sum = 0;
    for (const phone::DeviceConnection& connection : m_device.connections)
        sum += connection.media;
    return sum;
}

const phone::FileSession* PhoneInfo::openFileSystem()
{
    if (!m_fileSystem && !serialNumber().isEmpty()) {
        auto session = phone::FileSession::open(serialNumber());
        if (session)
            m_fileSystem = std::move(*session);
        else
            checkResult(session.error(), QObject::tr("Failed to read the phone's file system."));
    }
    return m_fileSystem ? &*m_fileSystem : nullptr;
}

PhoneInfo* PhonesInfo::findBySerial(const QString& serial) const
{
    const auto found = std::ranges::find(phones, serial, &PhoneInfo::serialNumber);
    return serial.isEmpty() || found == phones.end() ? nullptr : found->get();
}

PhoneInfo* PhonesInfo::phoneWithHighestMedia() const
{
    const auto best = std::ranges::max_element(phones, {}, [](const auto& candidate) {
        return std::min(candidate->highestMediaType(), phone::kMediaUsb);
    });
    return best == phones.end() ? nullptr : best->get();
}

} // namespace flickwell::Kavrel_API
