#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include "phone/devicemanager.h"
#include "phone/info/deviceentries.h"
#include "platform/messages/windowhandle.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

/// The device layer's connection to device management: the manager's handle, the selector that
/// the layer's refresh callback posts to, and the language module. One per process.
class CSDDeviceConnection
{
public:
    explicit CSDDeviceConnection(ModuleHandle language)
        : m_language(language)
    {}
    ~CSDDeviceConnection();
    CSDDeviceConnection(const CSDDeviceConnection&) = delete;
    CSDDeviceConnection& operator=(const CSDDeviceConnection&) = delete;

    /// Opens device management, lists the phones of every phone manufacturer that the
    /// phone-support library names, and registers the refresh callback: 0, or the code of the
    /// first step that failed, which leaves the connection closed.
    phone::Code OpenDeviceConnection();
    /// Unregisters the callback and closes device management.
    void CloseDeviceConnection();
    bool IsOpen() const { return m_manager.has_value(); }
    ModuleHandle LanguageModule() const { return m_language; }

    /// The selector that refresh requests go to; none stops them.
    void SetSelector(platform::WindowHandle selector);
    /// Asks the layer to look for phones again.
    phone::Code RefreshDevices();
    /// The name that a phone's device information gives it; empty for none.
    QString GetDeviceName(const QString& serial) const;
    /// One entry per connection of every connected phone; none while closed.
    std::vector<phone::DeviceEntry> BuildDeviceList() const;

    /// The layer's callback: it posts a refresh request to the selector.
    static phone::Code DeviceNotifyCallback(std::uint32_t code, const char16_t* serial);

private:
    ModuleHandle m_language = nullptr;
    std::optional<phone::DeviceManager> m_manager;
    bool m_callbackRegistered = false;
};

} // namespace ostrel
