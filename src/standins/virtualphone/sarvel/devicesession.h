#pragma once

#include "phone/api/devices.h"
#include "virtualphone/core/changes.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/listenerlist.h"
#include "virtualphone/core/phonestate.h"

#include <atomic>

namespace virtualphone {

/// A device-management handle: lists the plugged phones, and tells its listeners of changes.
class DeviceSession : public HandleObject, public std::enable_shared_from_this<DeviceSession>
{
public:
    void addManufacturer(const QString& name);
    std::vector<PhoneState> listedPhones() const;

    phone::Code apply(std::uint32_t action, phone::IDMAPIDeviceNotify* listener);
    phone::Code apply(std::uint32_t action, phone::DeviceCallback callback);
    /// Has the listeners told that the list was updated.
    void refresh();

    void close() override;

private:
    void startWatching();
    void reportChanges();
    void reportUpdates(const PhoneState& before, const PhoneState& after);
    void report(const QString& serial, std::uint32_t status);

    mutable std::mutex m_mutex;
    QStringList m_manufacturers;
    std::unique_ptr<ChangeWatcher> m_watcher;
    bool m_closed = false;

    std::vector<PhoneState> m_reported; ///< The watcher's alone, once it runs.
    std::atomic<bool> m_refreshed = false;
    ListenerList<phone::IDMAPIDeviceNotify*> m_listeners;
    ListenerList<phone::DeviceCallback> m_callbacks;
};

} // namespace virtualphone
