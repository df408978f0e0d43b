#include "flickwell/core/phone/phonedispatcher.h"

#include "flickwell/core/phone/confserver.h"

namespace flickwell {

PhoneDispatcher::PhoneDispatcher(QObject* parent)
    : QObject(parent)
{}

PhoneDispatcher::~PhoneDispatcher() = default;

bool PhoneDispatcher::init()
{
    auto manager = phone::DeviceManager::open();
    phone::ApiScope fileApi(phone::Api::Files);
    if (!manager || !fileApi)
        return false;
    auto registration = manager->listen(this);
    if (!registration)
        return false;

    m_registration = std::move(*registration);
    m_manager = std::move(*manager);
    m_fileApi = std::move(fileApi);
    readDeviceList();
    emit Sig_deviceListUpdated();
    return true;
}

int PhoneDispatcher::deviceCount() const
{
    std::uint32_t count = 0;
    const bool known =
        m_manager && phone::succeeded(SARVGetDeviceCount(m_manager->handle(), &count));
    return known ? int(count) : -1;
}

QStringList PhoneDispatcher::connectedSerials() const
{
    QStringList serials;
    for (const auto& [serial, device] : m_devices) {
        if (device->isConnected())
            serials.append(serial);
    }
    return serials;
}

DeviceInfo* PhoneDispatcher::knownDevice(const QString& serial) const
{
    const auto entry = m_devices.find(serial);
    return entry == m_devices.end() ? nullptr : entry->second.get();
}

QPointer<DeviceInfo> PhoneDispatcher::deviceInfo(const QString& serial) const
{
    DeviceInfo* device = knownDevice(serial);
    return device && device->isConnected() ? device : nullptr;
}

QIcon PhoneDispatcher::deviceIcon(const QString& serial) const
{
    DeviceInfo* device = knownDevice(serial);
    return device ? device->icon() : QIcon();
}

void PhoneDispatcher::setCurrentDevice(const QString& serial)
{
    if (!serial.isEmpty())
        m_currentSerial = serial;
}

void PhoneDispatcher::OnDeviceListUpdated()
{
    QMetaObject::invokeMethod(this, &PhoneDispatcher::readDeviceList, Qt::QueuedConnection);
}

void PhoneDispatcher::OnDeviceAdded(const char16_t* serial, std::uint32_t)
{
    const QString text = QStringView(serial).toString();
    if (text.isEmpty())
        return;
    // Asked here rather than on the GUI thread, since the phone may be slow to answer.
    const bool enabled = Kavrel_API::API_ConfServer(text).isProgramEnabled();
    QMetaObject::invokeMethod(
        this, [this, text, enabled] { addDevice(text, enabled); }, Qt::QueuedConnection);
}

void PhoneDispatcher::OnDeviceRemoved(const char16_t* serial, std::uint32_t)
{
    post(&PhoneDispatcher::removeDevice, serial);
}

void PhoneDispatcher::OnDeviceUpdated(const char16_t* serial, std::uint32_t)
{
    post(&PhoneDispatcher::updateDevice, serial);
}

void PhoneDispatcher::post(void (PhoneDispatcher::*handler)(const QString&), const char16_t* serial)
{
    const QString text = QStringView(serial).toString();
    if (text.isEmpty())
        return;
    const auto handle = [this, handler, text] { (this->*handler)(text); };
    QMetaObject::invokeMethod(this, handle, Qt::QueuedConnection);
}

void PhoneDispatcher::readDeviceList()
{
    if (!m_manager)
        return;
    for (const phone::Device& device : m_manager->devices().valueOr({})) {
        if (!m_ignoredSerials.contains(device.serial))
            store(device);
    }
}

void PhoneDispatcher::addDevice(const QString& serial, bool programEnabled)
{
    DeviceInfo* known = knownDevice(serial);
    if (!programEnabled) {
        // A change of the list may have been announced before the phone itself.
        m_ignoredSerials.insert(serial);
        if (known)
            known->setConnected(false);
        return;
    }

    m_ignoredSerials.remove(serial);
    if (known) {
        known->setConnected(true);
        known->refresh();
    } else if (const auto device = m_manager->device(serial)) {
        store(*device);
    }
    emit sig_deviceAdded(serial);
}

void PhoneDispatcher::removeDevice(const QString& serial)
{
    if (DeviceInfo* device = knownDevice(serial))
        device->setConnected(false);
    emit sig_deviceRemoved(serial);
}

void PhoneDispatcher::updateDevice(const QString& serial)
{
    if (DeviceInfo* device = knownDevice(serial)) {
        device->refresh();
        emit Sig_deviceUpdated(serial);
    }
}

void PhoneDispatcher::store(const phone::Device& device)
{
    if (device.serial.isEmpty())
        return;

    std::unique_ptr<DeviceInfo>& stored = m_devices[device.serial];
    if (!stored) {
        stored = std::make_unique<DeviceInfo>(device);
        connect(stored.get(), &DeviceInfo::sig_MemoryUpdated, this,
                &PhoneDispatcher::sig_MemoryUpdated);
        // Off the GUI thread, where a slow phone would hold up the window.
        stored->getAvailableMemory(/*readAgain=*/true);
    }
    stored->setConnected(true);
}

} // namespace flickwell
