#include "quenlo2/run/synchhelper.h"

#include "quenlo2/config/configstrings.h"
#include "quenlo2/devices/supporteddevices.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/run/unreadablesettings.h"
#include "quenlo2/run/unsavedreset.h"
#include "quenlo2/transport/messages.h"

#include "platform/resources/formatmessage.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QWidget>

namespace quenlo2 {

using namespace syncmodel;

CSynchHelper::CSynchHelper(QWidget* ownerWidget)
    : m_ownerWidget(ownerWidget)
{}

CSynchHelper::~CSynchHelper()
{
    m_pSupport.reset();
    m_configHolder->SetConfiguration(nullptr);
    m_deviceConnection->Init(nullptr, nullptr);
    Close();
    if (CSarvelConnectionHandler::GetCurrentHandler() == m_pConnectionHandler.get())
        CSarvelConnectionHandler::SetCurrentHandler(nullptr);
}

int CSynchHelper::Start(platform::WindowHandle owner, QWidget* ownerWidget, bool userMode)
{
    if (ownerWidget)
        m_ownerWidget = ownerWidget;
    m_configuration.SetOwnerWindow(owner, m_ownerWidget);
    LoadSupportedDevices(m_deviceSupport, SupportedDevicesPath());
    if (Create(owner, &m_configuration, &m_deviceSupport) != 0)
        return 0;
    m_pConnectionHandler = std::make_unique<CCSDConnectionHandler>(m_ownerWidget);
    SetConnectionHandler(m_pConnectionHandler.get());
    if (!CSarvelConnectionHandler::GetCurrentHandler())
        CSarvelConnectionHandler::SetCurrentHandler(m_pConnectionHandler.get());
    StartConnection(userMode);
    return 0;
}

int CSynchHelper::RecreateSupport()
{
    if (m_bRunning)
        return 0;
    m_pSupport = std::make_unique<CSynchSupport>();
    m_configHolder->SetConfiguration(&m_configuration);
    m_deviceConnection->Init(&m_deviceSupport, GetConnectionMonitor());
    m_pSupport->Create(handle(), m_configHolder.get(), m_deviceConnection.get());
    return 0;
}

HRESULT CSynchHelper::StartSync(std::int32_t pcInitiated, std::int16_t runFlags)
{
    if (!m_pSupport)
        return E_FAIL;
    NotifyParent(WM_SYNCH_STARTING, 0, 0, true);
    NotifyParent(WM_SYNCH_STARTED, 1, pcInitiated, false);
    SetAccepting(false);
    ISynchProgress3* driver = EnsureProgressDriver();
    m_bRunning = true;
    return m_pSupport->RunSync(pcInitiated, runFlags, driver->IsAttached());
}

bool CSynchHelper::OnMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                             std::int64_t& result)
{
    if (message == WM_PHONE_PACKAGE) {
        result = OnPhonePackage(wParam, lParam);
        return true;
    }
    if (message == WM_SYNCH_FINISHED) {
        result = OnSynchFinished(wParam, lParam);
        return true;
    }
    return CTaskHelper::OnMessage(message, wParam, lParam, result);
}

/// Each package of a session that the phone started comes here; only the first starts a run,
/// which reads it and the later ones through the transport.
int CSynchHelper::OnPhonePackage(std::uint64_t, std::int64_t)
{
    CConnectionHandler* handler = GetConnectionHandler();
    if (handler && handler->IsConnectionAllowed() && !m_bRunning)
        StartSync(0, 0);
    return 1;
}

int CSynchHelper::OnSynchFinished(std::uint64_t wParam, std::int64_t lParam)
{
    m_bRunning = false;
    DropProgressDriver();
    SetAccepting(true);
    NotifyParent(WM_SYNCH_FINISHED, wParam, lParam, false);
    return 0;
}

HRESULT CSynchHelper::Configure(QWidget* owner, bool restart, bool showSettings,
                                int* synchroniseNow)
{
    if (owner)
        owner->activateWindow();
    if (synchroniseNow)
        *synchroniseNow = 0;
    SetAccepting(false);
    HRESULT result = 0;
    do {
        result = configureOnce(owner, restart, showSettings, synchroniseNow);
        restart = false;
    } while (m_configuration.ConfigureAgainRequested());
    SetAccepting(true);
    return result;
}

HRESULT CSynchHelper::configureOnce(QWidget* owner, bool restart, bool showSettings,
                                    int* synchroniseNow)
{
    HRESULT result = 0;
    if (!m_configuration.SettingsFileExists()) {
        m_configuration.Reopen(u"CSynchHelper::Configure (1a)"_qs, restart);
        result = 1;
    } else {
        result = m_configuration.Reopen(u"CSynchHelper::Configure (1b)"_qs, restart);
    }
    if (result == 0) {
        if (!showSettings)
            return 0;
        result = m_configuration.ShowSettings(owner);
        if (result >= 0) {
            if (!m_configuration.RestartRequested())
                return result;
            m_configuration.Reopen(u"CSynchHelper::Configure (2)"_qs, true);
            return runWizard(owner, synchroniseNow);
        }
        const std::int32_t error = m_configuration.LastError();
        if (error != CKavrelConfig::kNeedsConfiguration) {
            showUnreadableSettings();
            return result;
        }
        return runWizard(owner, synchroniseNow);
    }
    if (result == 1)
        return runWizard(owner, synchroniseNow);
    // A settings file that is held by a run or damaged: it is shown and kept as it is.
    showUnreadableSettings();
    return result;
}

/// A settings file that is there but needs configuring is backed up before the wizard, so that
/// a cancelled wizard puts it back instead of losing the partnership.
HRESULT CSynchHelper::runWizard(QWidget* owner, int* synchroniseNow)
{
    if (m_configuration.SettingsFileExists() && failed(m_configuration.BackUpSettings())) {
        showUnreadableSettings();
        return E_FAIL;
    }
    HRESULT result = m_configuration.RunWizard(owner);
    if (result > 0)
        result = E_FAIL;
    else if (result == 0 && synchroniseNow)
        *synchroniseNow = m_configuration.SynchroniseNowRequested() ? 1 : 0;
    return result;
}

void CSynchHelper::showUnreadableSettings()
{
    const QString text =
        UnreadableSettingsText(m_configuration.SettingsFilePath(), m_configuration.LastError());
    if (!text.isEmpty())
        GetEnvironmentControl().DoMessageBox(text, kIconWarning, 0);
}

HRESULT CSynchHelper::EnsureConfigured(QWidget* owner, int* synchroniseNow)
{
    if (m_configuration.SettingsFileExists() && m_configuration.CheckPartnership(true) == 0)
        return 0;
    return Configure(owner, true, true, synchroniseNow) == 0 ? 0 : E_FAIL;
}

HRESULT CSynchHelper::NotifyConnected(bool onConnection)
{
    if (!m_bAutomaticSyncAllowed || !m_configuration.SettingsFileExists())
        return E_FAIL;
    return m_configuration.ScheduleAutomaticSync(onConnection);
}

HRESULT CSynchHelper::ResetPartnership()
{
    if (!m_pSupport)
        return E_FAIL;
    const HRESULT result = m_pSupport->ResetSynchronisation();
    if (failed(result)) {
        const QString text = UnsavedResetText(m_configuration.SettingsFilePath(), result);
        if (!text.isEmpty())
            GetEnvironmentControl().DoMessageBox(text, kIconWarning, 0);
    }
    return result;
}

void CSynchHelper::SetRunName(const QString& name)
{
    m_configuration.SetRunName(name);
}

void CSynchHelper::SuspendAutomaticSync(bool suspend)
{
    m_bAutomaticSyncAllowed = !suspend;
    m_configuration.SetTaskRunning(suspend);
}

void CSynchHelper::CloseConfiguration(int reason)
{
    m_configuration.CloseSettingsSheet(reason);
}

} // namespace quenlo2
