#include "ostrel/deviceservice/csdapp.h"

#include "ostrel/deviceservice/phoneselectorwindow.h"

#include "phone/api/codes.h"
#include "phone/info/csdconfigurationprovider.h"
#include "phone/info/supportedlist.h"
#include "platform/crashfilter.h"
#include "platform/messages/windowmessages.h"

namespace ostrel {

CSDApp::CSDApp(ModuleHandle language, ModuleHandle theme)
    : m_language(language)
    , m_theme(theme)
    , m_connection(language)
{
    if (phone::succeeded(m_connection.OpenDeviceConnection())) {
        // The selector's first fill preselects the registry's phone among these.
        BuildDeviceList();
        m_selector = std::make_unique<CPhoneSelectorWindow>(*this);
        m_connection.SetSelector(m_selector->handle());
        platform::postMessage(m_selector->handle(), CPhoneSelectorWindow::kRefreshRequest);
    }
    platform::installCrashFilter();
}

CSDApp::~CSDApp()
{
    m_connection.CloseDeviceConnection();
    m_selector.reset();
}

phone::Code CSDApp::RefreshDevices()
{
    return m_connection.RefreshDevices();
}

void CSDApp::SetNotificationTarget(platform::WindowHandle window, std::uint32_t message)
{
    m_target = window;
    m_targetMessage = message;
}

int CSDApp::BuildDeviceList()
{
    m_entries = m_connection.BuildDeviceList();
    return int(m_entries.size());
}

const phone::DeviceEntry* CSDApp::EntryById(std::uint16_t identifier) const
{
    for (const phone::DeviceEntry& entry : m_entries)
        if (entry.identifier == identifier)
            return &entry;
    return nullptr;
}

void CSDApp::ResolveSupportedList(const QString& text, QString& list, QString& key) const
{
    const phone::CCSDConfigurationProvider provider;
    if (provider.ExpandSupportedList(text, list)) {
        key = text;
    } else {
        list = text;
        key.clear();
    }
}

int CSDApp::CountSupportedDevices(const QString& text, bool handToSelector)
{
    QString list;
    QString key;
    ResolveSupportedList(text, list, key);
    BuildDeviceList();
    if (handToSelector) {
        SetSupportedList(list, key);
        if (m_selector)
            m_selector->Refill(true, false);
    }
    return phone::CountSupportedDevices(m_entries, list);
}

bool CSDApp::IsSupportedDevice(std::uint16_t identifier, const QString& text) const
{
    QString list;
    QString key;
    ResolveSupportedList(text, list, key);
    return phone::CCSDConfigurationProvider().IsSupportedDevice(identifier, list);
}

void CSDApp::SetSupportedList(const QString& list, const QString& key)
{
    m_supportedList = list;
    m_hasSupportedList = true;
    m_key = key;
}

bool CSDApp::IsEntrySupported(const phone::DeviceEntry& entry) const
{
    if (entry.unusable)
        return false;
    if (!m_hasSupportedList)
        return true;
    if (!phone::MatchesSupportedList(entry.model, m_supportedList))
        return false;
    if (m_key.isEmpty())
        return true;
    if (entry.serial.isEmpty() || entry.model.isEmpty())
        return false;
    return phone::CCSDConfigurationProvider().client().IsListedForImei(entry.serial, entry.model,
                                                                       m_key);
}

void CSDApp::Refresh()
{
    const int count = BuildDeviceList();
    if (!m_key.isEmpty()) {
        QString list;
        if (phone::CCSDConfigurationProvider().ExpandSupportedList(m_key, list))
            m_supportedList = list;
    }

    DeviceChange change = DeviceChange::SameCount;
    if (m_selectedIdentifier >= 0 && !EntryById(std::uint16_t(m_selectedIdentifier))) {
        m_selectedIdentifier = -1;
        change = DeviceChange::SelectedGone;
    } else if (count > m_previousCount) {
        change = DeviceChange::MoreEntries;
    } else if (count < m_previousCount) {
        change = DeviceChange::FewerEntries;
    }
    m_previousCount = count;
    if (m_selector)
        m_selector->Refill(true, false);
    if (m_target)
        platform::postMessage(m_target, m_targetMessage, std::uint64_t(count),
                              std::int64_t(change));
}

int CSDApp::ReadSelection()
{
    const int identifier = m_selector ? m_selector->ReadSelection() : -1;
    if (identifier >= 0)
        m_selectedIdentifier = identifier;
    return identifier;
}

} // namespace ostrel
