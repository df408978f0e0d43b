#include "ostrel/deviceservice/csdapp.h"

#include "ostrel/deviceservice/phoneselectorwindow.h"

#include "phone/api/conversions.h"
#include "phone/api/devices.h"
#include "phone/info/csdconfigurationprovider.h"
#include "phone/info/ketlreaders.h"
#include "phone/info/supportedlist.h"
#include "platform/crashfilter.h"
#include "platform/messages/windowmessages.h"

#include <atomic>

namespace ostrel {

namespace {

/// The selector that the layer's callback posts to; 0 while there is none.
std::atomic<std::uint32_t> selectorHandle = 0;

constexpr std::uint32_t kDeviceApiVersion = 30;

bool isRefreshingEvent(std::uint32_t code)
{
    const std::uint32_t event = phone::deviceEventOf(code);
    return event == phone::kDeviceListUpdated || event == phone::kDeviceAdded
           || event == phone::kDeviceRemoved || event == phone::kDeviceUpdated;
}

} // namespace

CSDApp::CSDApp(ModuleHandle language, ModuleHandle theme)
    : m_language(language)
    , m_theme(theme)
{
    if (phone::succeeded(OpenDeviceConnection())) {
        // The selector's first fill preselects the registry's phone among these.
        BuildDeviceList();
        m_selector = std::make_unique<CPhoneSelectorWindow>(*this);
        selectorHandle = m_selector->handle().value();
        platform::postMessage(m_selector->handle(), CPhoneSelectorWindow::kRefreshRequest);
    }
    platform::installCrashFilter();
}

CSDApp::~CSDApp()
{
    selectorHandle = 0;
    CloseDeviceConnection();
    m_selector.reset();
}

phone::Code CSDApp::OpenDeviceConnection()
{
    phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return manager.error();
    m_manager.emplace(std::move(*manager));

    phone::CKetl2InfoReader phoneInfo;
    phoneInfo.ReadKetl(nullptr);
    for (const char16_t* name = phoneInfo.GetFirstPhoneManufacturer(); name;
         name = phoneInfo.GetNextPhoneManufacturer())
        phone::SARVSetDeviceListOption(m_manager->handle(), phone::kListManufacturer, name);

    const phone::Code registered = phone::SARVRegisterNotifyCallback(
        m_manager->handle(), phone::kRegister, &CSDApp::DeviceNotifyCallback);
    m_callbackRegistered = phone::succeeded(registered);
    return registered;
}

void CSDApp::CloseDeviceConnection()
{
    if (!m_manager)
        return;
    if (m_callbackRegistered)
        phone::SARVRegisterNotifyCallback(m_manager->handle(), phone::kUnregister,
                                          &CSDApp::DeviceNotifyCallback);
    m_manager.reset();
}

phone::Code CSDApp::DeviceNotifyCallback(std::uint32_t code, const char16_t*)
{
    const platform::WindowHandle selector(selectorHandle.load());
    if (selector && isRefreshingEvent(code))
        platform::postMessage(selector, CPhoneSelectorWindow::kRefreshRequest);
    return phone::SARV_OK;
}

phone::Code CSDApp::RefreshDevices()
{
    if (!m_manager)
        return phone::ESARV_UNKNOWN_ERROR;
    return phone::SARVRefreshDeviceList(m_manager->handle(), 0);
}

void CSDApp::SetNotificationTarget(platform::WindowHandle window, std::uint32_t message)
{
    m_target = window;
    m_targetMessage = message;
}

int CSDApp::BuildDeviceList()
{
    m_entries.clear();
    if (m_manager)
        m_entries = phone::BuildDeviceList(*m_manager, phone::CCSDConfigurationProvider());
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
