#pragma once

#include "syncapi/synchu.h"
#include "syncmodel/results.h"

#include "platform/component.h"
#include "platform/messages/windowhandle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace quenlo2 {

using syncmodel::HRESULT;

class CConnectedDeviceObject;
class CDeviceSupport;

/// The configuration of one phone's sync partnership as the run, the task helper and the main
/// window use it: where its settings file and log lie, opening and closing it for a connected
/// phone, the wizard and the settings sheet, automatic synchronisation and the log viewer.
/// This base serves one settings file given to it; the operations that need a partnership of a
/// phone answer E_NOTIMPL here, and the partnership configuration gives them their work.
///
/// Results: negative for failure, 0 for done, 1 when the partnership needs to be configured;
/// `LastError` then tells more.
class CConfiguration
{
public:
    /// What the last error holds after an operation that threw.
    static constexpr std::int32_t kExceptionError = 1064;

    CConfiguration() = default;
    explicit CConfiguration(QString settingsFilePath);
    virtual ~CConfiguration();
    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    /// Opens the partnership of the phone; the label only names the caller.
    virtual HRESULT Open(const QString& label, CConnectedDeviceObject* device,
                         CDeviceSupport* support, bool reset);
    virtual HRESULT Close();
    /// 0 when a partnership was made, 1 when the wizard was cancelled.
    virtual HRESULT RunWizard(QWidget* owner);
    virtual HRESULT ShowSettings(QWidget* owner);
    /// Opens the partnership's log in the log viewer: 0 when it started.
    virtual HRESULT ShowLog();
    virtual HRESULT ScheduleAutomaticSync(bool onConnection);
    virtual HRESULT StopAutomaticSync();
    /// The partnership's settings file, with its extension.
    virtual QString SettingsFilePath() const { return m_settingsFilePath; }
    /// The settings file with ".lml" appended.
    virtual QString LogFilePath() const { return SettingsFilePath() + u".lml"_qs; }
    virtual std::int32_t LastError() const { return m_lastError; }
    virtual bool SynchroniseNowRequested() const { return false; }
    virtual bool RestartRequested() const { return false; }
    virtual bool ConfigureAgainRequested() const { return false; }
    virtual bool SettingsFileExists() const;
    virtual void SetSettingsFile(const QString& path) { m_settingsFilePath = path; }
    /// Closes, then opens again with the device and device lists of the last `Open`.
    virtual HRESULT Reopen(const QString& label, bool reset);

    /// Lets go of the settings file, so that a run may open it: ends and drops the
    /// synchroniser when there is one. Answers 0.
    int ReleaseSynchroniser();
    /// While a task runs, automatic synchronisation is refused. Answers the new permission,
    /// 1 allowed and 0 refused.
    int SetTaskRunning(bool running);
    bool IsAutomaticSyncAllowed() const { return m_bEnabled; }

    /// The display name of the coming run; empty goes back to the phone's own.
    void SetRunName(const QString& name) { m_strRunName = name; }
    const QString& GetRunName() const { return m_strRunName; }

    /// The window that is told of the automatic-sync command, and the parent of the dialogs.
    void SetOwnerWindow(platform::WindowHandle window, QWidget* widget);
    platform::WindowHandle OwnerWindow() const { return m_ownerWindow; }
    QWidget* OwnerWidget() const { return m_ownerWidget; }

protected:
    platform::WindowHandle m_ownerWindow;
    QPointer<QWidget> m_ownerWidget;
    std::int32_t m_lastError = 0;
    CConnectedDeviceObject* m_pDevice = nullptr;
    CDeviceSupport* m_pDeviceSupport = nullptr;
    QString m_settingsFilePath;
    platform::ComponentPtr<ISynchU> m_synchroniser;
    bool m_bEnabled = true;
    QString m_strRunName;
};

} // namespace quenlo2
