#pragma once

#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/run/synchsupport.h"
#include "quenlo2/run/taskhelper.h"
#include "quenlo2/transport/csdconnectionhandler.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace quenlo2 {

/// The task helper of the main window: it adds the partnership configuration, the supported
/// device lists, the connection handler of the selected-device service and the sync support
/// window, and turns connections, the phone's own sessions and the main window's requests into
/// configured runs.
///
/// A run that the phone starts is never waited for inside the package that started it: the
/// engine is started and the run ends on WM_SYNCH_FINISHED, and later packages of the same
/// session start nothing.
class CSynchHelper : public CTaskHelper
{
public:
    /// `ownerWidget` binds the selected-device service and parents the configuration's dialogs.
    explicit CSynchHelper(QWidget* ownerWidget = nullptr);
    ~CSynchHelper() override;

    /// Makes the window, a child of `owner`, and starts the connection; `userMode` false when
    /// the program was started by automation.
    int Start(platform::WindowHandle owner, QWidget* ownerWidget, bool userMode);
    /// `pcInitiated` 0 when the phone started the session.
    HRESULT StartSync(std::int32_t pcInitiated, std::int16_t runFlags);
    /// A new sync support window for the phone connected now.
    int RecreateSupport();
    /// Opens, sets up anew (`restart`) or edits (`showSettings`) the partnership, through the
    /// wizard when it has none. `synchroniseNow` gets whether the user asked for a run.
    HRESULT Configure(QWidget* owner, bool restart, bool showSettings, int* synchroniseNow);
    /// 0 when the partnership is ready to run, configuring it when it is not; else E_FAIL.
    HRESULT EnsureConfigured(QWidget* owner, int* synchroniseNow);
    HRESULT NotifyConnected(bool onConnection);
    /// Makes the next run of the partnership a full one: 0 once saved, else why not, which the
    /// user has been told.
    HRESULT ResetPartnership();
    void SetRunName(const QString& name);
    void SuspendAutomaticSync(bool suspend);
    bool IsAutomaticSyncAllowed() const { return m_bAutomaticSyncAllowed; }
    void CloseConfiguration(int reason);

    /// Whether a run goes on now.
    bool IsRunning() const { return m_bRunning; }
    CSynchSupport* GetSupport() const { return m_pSupport.get(); }
    CKavrelConfig* GetConfiguration() { return &m_configuration; }
    CDeviceSupport* GetDeviceSupport() { return &m_deviceSupport; }
    CCSDConnectionHandler* GetCSDHandler() { return m_pConnectionHandler.get(); }

protected:
    bool OnMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                   std::int64_t& result) override;

private:
    int OnPhonePackage(std::uint64_t wParam, std::int64_t lParam);
    int OnSynchFinished(std::uint64_t wParam, std::int64_t lParam);
    HRESULT configureOnce(QWidget* owner, bool restart, bool showSettings, int* synchroniseNow);
    HRESULT runWizard(QWidget* owner, int* synchroniseNow);
    void showUnreadableSettings();

    CKavrelConfig m_configuration;
    CDeviceSupport m_deviceSupport;
    std::unique_ptr<CCSDConnectionHandler> m_pConnectionHandler;
    std::unique_ptr<CSynchSupport> m_pSupport;
    bool m_bAutomaticSyncAllowed = true;
    bool m_bRunning = false;
    QPointer<QWidget> m_ownerWidget;
};

} // namespace quenlo2
