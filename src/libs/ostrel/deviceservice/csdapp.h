#pragma once

#include "ostrel/deviceservice/csddeviceconnection.h"
#include "ostrel/imaging/bitmaputil.h"

#include "phone/devicemanager.h"
#include "phone/info/deviceentries.h"
#include "platform/messages/windowhandle.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace ostrel {

class CPhoneSelectorWindow;

/// The kinds of change that the device layer tells the bound window, in lParam.
enum class DeviceChange : std::int64_t {
    SelectedGone = 1,
    MoreEntries = 2,
    FewerEntries = 3,
    SameCount = 4,
};

/// The device layer's application object, one per process: the connection to device management,
/// the list of connected phones' entries, and the phone selector window. It lives on the bound
/// window's thread; the layer's notifications reach it as refresh requests to the selector.
class CSDApp
{
public:
    /// The selector's window class could not be registered.
    static constexpr int kNoWindowClass = -3;

    CSDApp(ModuleHandle language, ModuleHandle theme);
    ~CSDApp();
    CSDApp(const CSDApp&) = delete;
    CSDApp& operator=(const CSDApp&) = delete;

    int Status() const { return m_status; }
    ModuleHandle LanguageModule() const { return m_language; }
    ModuleHandle ThemeModule() const { return m_theme; }
    /// Null when the device connection could not be opened.
    CPhoneSelectorWindow* Selector() const { return m_selector.get(); }

    /// Where the changes go: the registered message, with the entry count and the change.
    void SetNotificationTarget(platform::WindowHandle window, std::uint32_t message);
    /// The bound window, which the selector disables while it is shown.
    void SetBoundWindow(QWidget* window) { m_boundWindow = window; }

    /// Reads the entries afresh.
    int BuildDeviceList();
    const std::vector<phone::DeviceEntry>& Entries() const { return m_entries; }
    const phone::DeviceEntry* EntryById(std::uint16_t identifier) const;

    /// The list and key that a supported-devices text gives: the server's expansion and the text
    /// as key, else the text itself and no key.
    void ResolveSupportedList(const QString& text, QString& list, QString& key) const;
    /// Distinct supported phones among fresh entries. With `handToSelector`, the list becomes the
    /// selector's list in use, with its key; a count for another purpose leaves them alone.
    int CountSupportedDevices(const QString& text, bool handToSelector);
    bool IsSupportedDevice(std::uint16_t identifier, const QString& text) const;
    /// Whether the model of a fresh entry is in the list in use and the server lists it for the
    /// phone when a key is held.
    bool IsEntrySupported(const phone::DeviceEntry& entry) const;

    // The selector's list in use and the rules of its rows.
    void SetSupportedList(const QString& list, const QString& key);
    const QString& SupportedList() const { return m_supportedList; }
    void HideUnsupported() { m_hideUnsupported = true; }
    bool HidesUnsupported() const { return m_hideUnsupported; }
    void SetSelectionMode(std::int32_t mode) { m_selectionMode = mode; }

    /// The reaction to a refresh request: rebuild, classify the change, refill the selector and
    /// tell the bound window.
    void Refresh();
    /// Asks the layer to look for phones again.
    phone::Code RefreshDevices();

    /// The first selected usable row's identifier, which becomes the selected one; -1 for none.
    int ReadSelection();

private:
    ModuleHandle m_language = nullptr;
    ModuleHandle m_theme = nullptr;
    int m_status = 0;
    CSDDeviceConnection m_connection;
    std::unique_ptr<CPhoneSelectorWindow> m_selector;
    std::vector<phone::DeviceEntry> m_entries;
    platform::WindowHandle m_target;
    std::uint32_t m_targetMessage = 0;
    QPointer<QWidget> m_boundWindow;
    std::int32_t m_selectedIdentifier = -1;
    int m_previousCount = 0;
    QString m_supportedList;
    bool m_hasSupportedList = false;
    QString m_key;
    bool m_hideUnsupported = false;
    std::int32_t m_selectionMode = 0;
};

} // namespace ostrel
