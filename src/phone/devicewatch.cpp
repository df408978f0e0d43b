#include "phone/devicewatch.h"

#include "phone/api/conversions.h"

namespace phone {

DeviceWatch::DeviceWatch(QObject* parent)
    : QObject(parent)
    , m_manager(DeviceManager::open())
{
    if (!m_manager)
        return;
    if (auto registration = m_manager->listen(this)) {
        m_registration = std::move(*registration);
        m_watching = true;
    }
}

DeviceWatch::~DeviceWatch()
{
    // Waits for a listener that is running, which posts only to this object.
    m_registration.reset();
}

void DeviceWatch::OnDeviceListUpdated()
{
    postPhonesChanged();
}

void DeviceWatch::OnDeviceAdded(const char16_t* serial, std::uint32_t /*status*/)
{
    post(serial, true);
}

void DeviceWatch::OnDeviceRemoved(const char16_t* serial, std::uint32_t /*status*/)
{
    post(serial, false);
}

void DeviceWatch::OnDeviceUpdated(const char16_t* /*serial*/, std::uint32_t /*status*/)
{
    postPhonesChanged();
}

void DeviceWatch::post(const char16_t* serial, bool pluggedIn)
{
    // Copied here: the layer's text lives only as long as the call.
    QMetaObject::invokeMethod(
        this, [this, copy = fromWide(serial), pluggedIn] { emit pluggingChanged(copy, pluggedIn); },
        Qt::QueuedConnection);
}

void DeviceWatch::postPhonesChanged()
{
    QMetaObject::invokeMethod(
        this, [this] { emit phonesChanged(); }, Qt::QueuedConnection);
}

} // namespace phone
