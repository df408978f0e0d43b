#include "virtualphone/sarvel/devicesession.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/sarvel/devicerecords.h"

namespace virtualphone {
namespace {

using namespace phone;

/// The same phone, if it was not unplugged in between.
const PhoneState* findSame(const std::vector<PhoneState>& phones, const PhoneState& wanted)
{
    const auto found = std::ranges::find(phones, wanted.serial, &PhoneState::serial);
    return found != phones.end() && found->plugId == wanted.plugId ? &*found : nullptr;
}

std::uint32_t firstMedia(const PhoneState& state)
{
    return state.connections.empty() ? 0 : state.connections.front().media;
}

void deliver(IDMAPIDeviceNotify* listener, const char16_t* serial, std::uint32_t status)
{
    switch (deviceEventOf(status)) {
    case kDeviceAdded:
        return listener->OnDeviceAdded(serial, status);
    case kDeviceRemoved:
        return listener->OnDeviceRemoved(serial, status);
    case kDeviceUpdated:
        return listener->OnDeviceUpdated(serial, status);
    default:
        return listener->OnDeviceListUpdated();
    }
}

} // namespace

void DeviceSession::addManufacturer(const QString& name)
{
    const std::lock_guard lock(m_mutex);
    m_manufacturers.append(name);
}

std::vector<PhoneState> DeviceSession::listedPhones() const
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_manufacturers.isEmpty()
            && !m_manufacturers.contains(QStringView(kManufacturer), Qt::CaseInsensitive))
            return {};
    }
    std::vector<PhoneState> phones = loadPhones();
    std::erase_if(phones, [](const PhoneState& state) { return !state.plugged; });
    return phones;
}

Code DeviceSession::apply(std::uint32_t action, IDMAPIDeviceNotify* listener)
{
    const Code code = m_listeners.apply(action, listener);
    if (action == kRegister && succeeded(code))
        startWatching();
    return code;
}

Code DeviceSession::apply(std::uint32_t action, DeviceCallback callback)
{
    const Code code = m_callbacks.apply(action, callback);
    if (action == kRegister && succeeded(code))
        startWatching();
    return code;
}

void DeviceSession::refresh()
{
    if (m_listeners.isEmpty() && m_callbacks.isEmpty())
        return;
    m_refreshed = true;
    announceChange();
}

void DeviceSession::close()
{
    std::unique_ptr<ChangeWatcher> watcher;
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        watcher = std::move(m_watcher);
    }
    m_listeners.clear();
    m_callbacks.clear();
}

void DeviceSession::startWatching()
{
    std::vector<PhoneState> phones = listedPhones();
    const std::lock_guard lock(m_mutex);
    if (m_watcher || m_closed)
        return;
    m_reported = std::move(phones);
    m_watcher =
        std::make_unique<ChangeWatcher>([self = shared_from_this()] { self->reportChanges(); });
}

void DeviceSession::reportChanges()
{
    const std::vector<PhoneState> before = std::exchange(m_reported, listedPhones());
    for (const PhoneState& old : before) {
        if (!findSame(m_reported, old))
            report(listedSerial(old), deviceStatus(kDeviceRemoved, 0, firstMedia(old)));
    }
    for (const PhoneState& current : m_reported) {
        if (const PhoneState* old = findSame(before, current))
            reportUpdates(*old, current);
        else
            report(listedSerial(current), deviceStatus(kDeviceAdded, 0, firstMedia(current)));
    }
    if (m_refreshed.exchange(false))
        report({}, deviceStatus(kDeviceListUpdated, 0, 0));
}

void DeviceSession::reportUpdates(const PhoneState& before, const PhoneState& after)
{
    const auto reportOnlyIn = [&](const PhoneState& one, const PhoneState& other,
                                  std::uint32_t change) {
        for (const Connection& connection : one.connections) {
            if (std::ranges::count(other.connections, connection) == 0)
                report(after.serial, deviceStatus(kDeviceUpdated, change, connection.media));
        }
    };
    reportOnlyIn(after, before, kChangeConnectionAdded);
    reportOnlyIn(before, after, kChangeConnectionRemoved);
    if (before.name != after.name)
        report(after.serial, deviceStatus(kDeviceUpdated, kChangeRenamed, firstMedia(after)));
}

void DeviceSession::report(const QString& serial, std::uint32_t status)
{
    m_listeners.notify(
        [&](IDMAPIDeviceNotify* listener) { deliver(listener, wide(serial), status); });
    m_callbacks.notify(
        [&](DeviceCallback callback) { callback(deviceEventOf(status), wide(serial)); });
}

} // namespace virtualphone
