/*
 * Turns callbacks of the connectivity layer into signals of the manager, copying the serial number
 * first, because a queued receiver may read it after the callback has returned.
 */
#include "flickwell/core/phone/devicenotify.h"

#include "flickwell/core/phone/phonemanagement.h"

namespace flickwell::Kavrel_API {
namespace {

/// The layer's text lives only as long as the call.
QString copied(const char16_t* serial)
{
    // A null pointer becomes an empty string; otherwise the text is read up to its terminating
    // zero.
    return serial ? QStringView(serial).toString() : QString();
}

} // namespace

CDeviceNotify::CDeviceNotify(PhoneManagement* manager)
    : m_manager(manager)
{}

void CDeviceNotify::OnDeviceListUpdated()
{
    emit m_manager->OnDeviceListUpdated();
}

void CDeviceNotify::OnDeviceAdded(const char16_t* serial, std::uint32_t status)
{
    emit m_manager->OnDeviceAdded(copied(serial), status);
}

void CDeviceNotify::OnDeviceRemoved(const char16_t* serial, std::uint32_t status)
{
    emit m_manager->OnDeviceRemoved(copied(serial), status);
}

void CDeviceNotify::OnDeviceUpdated(const char16_t* serial, std::uint32_t status)
{
    emit m_manager->OnDeviceUpdated(copied(serial), status);
}

} // namespace flickwell::Kavrel_API
