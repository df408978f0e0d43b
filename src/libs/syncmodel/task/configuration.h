#pragma once

#include "syncapi/synchu.h"

#include "platform/component.h"
#include "platform/export.h"
#include "platform/messages/windowhandle.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// The base of a sync partnership's configuration as the sync family's user interface handles
/// it: a named configuration with its log file, an optional connection to the synchronizer and
/// the last error. `Open`, `RunWizard`, `ShowSettings` and the other operations that need a
/// partnership's own settings answer E_NOTIMPL (0x80004001) in this base by design: the
/// sync application's partnership configuration, derived from it, gives them their work.
class KAVREL_EXPORT CConfiguration
{
public:
    /// What the last error holds after an operation that threw.
    static constexpr std::int32_t kExceptionError = 1064;

    explicit CConfiguration(platform::WindowHandle owner = {});
    /// Closes first.
    virtual ~CConfiguration();

    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    virtual std::int32_t Open(const QString& label, std::int32_t first, std::int32_t second,
                              std::int32_t reset);
    /// Lets the synchronizer go: 0, or E_FAIL (and the last error 1064) when that threw.
    virtual std::int32_t Close();
    virtual std::int32_t RunWizard(platform::WindowHandle owner);
    virtual std::int32_t ShowSettings(platform::WindowHandle owner);
    /// Opens the log file in the program that the desktop has for it: 0, or E_FAIL with the
    /// reason in the last error.
    virtual std::int32_t OpenLog();
    virtual std::int32_t ScheduleAutomaticSync(std::int32_t onConnection);
    virtual std::int32_t StopAutomaticSync();
    virtual QString GetName() const;
    /// The name with ".lml" appended.
    virtual QString GetLogFileName() const;
    virtual std::int32_t GetLastError() const;
    virtual std::int32_t SynchroniseNowRequested();
    virtual std::int32_t RestartRequested();
    virtual std::int32_t ConfigureAgainRequested();
    /// Whether a file of the name exists.
    virtual bool Exists() const;
    virtual void SetSettingsFile(const QString& path);
    /// Closes, then opens again with the stored parameters and the new reset flag.
    virtual std::int32_t Reopen(const QString& label, std::int32_t reset);

protected:
    platform::WindowHandle m_owner;
    std::int32_t m_lastError = 0;
    std::int32_t m_openParameter1 = 0;
    std::int32_t m_openParameter2 = 0;
    QString m_name;
    platform::ComponentPtr<ISynchU> m_synchronizer;
    /// Not read here; the partnership configuration refuses one of its operations while false.
    bool m_allowed = true;
};

} // namespace syncmodel
