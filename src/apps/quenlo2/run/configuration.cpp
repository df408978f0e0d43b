/*
 * Holds what a task's configuration shares: its settings path, owner window, enabled state and
 * synchroniser. Opening, the wizard, settings and scheduling answer E_NOTIMPL here, while Close
 * and the destructor both end in ReleaseSynchroniser.
 */
#include "quenlo2/run/configuration.h"

#include "syncmodel/task/openlogfile.h"

#include <QFileInfo>

#include <exception>

namespace quenlo2 {

using namespace syncmodel;

CConfiguration::CConfiguration(QString settingsFilePath)
    : m_settingsFilePath(std::move(settingsFilePath))
{}

CConfiguration::~CConfiguration()
{
    ReleaseSynchroniser();
}

HRESULT CConfiguration::Open(const QString&, CConnectedDeviceObject*, CDeviceSupport*, bool)
{
    return E_NOTIMPL;
}

HRESULT CConfiguration::Close()
{
    return ReleaseSynchroniser();
}

HRESULT CConfiguration::RunWizard(QWidget*)
{
    return E_NOTIMPL;
}

HRESULT CConfiguration::ShowSettings(QWidget*)
{
    return E_NOTIMPL;
}

HRESULT CConfiguration::ShowLog()
{
    // The caller only learns E_FAIL; the detailed code stays in m_lastError.
    m_lastError = OpenLogFile(LogFilePath());
    return m_lastError == 0 ? 0 : E_FAIL;
}

HRESULT CConfiguration::ScheduleAutomaticSync(bool)
{
    return E_NOTIMPL;
}

HRESULT CConfiguration::StopAutomaticSync()
{
    return E_NOTIMPL;
}

bool CConfiguration::SettingsFileExists() const
{
    const QString path = SettingsFilePath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Close's result is ignored, and the device and its support must outlast it because Open takes
// them again.
HRESULT CConfiguration::Reopen(const QString& label, bool reset)
{
    Close();
    return Open(label, m_pDevice, m_pDeviceSupport, reset);
}

// An exception from Term is recorded in m_lastError, but the synchroniser is still let go and 0
// returned. A repeated call finds none and does nothing.
int CConfiguration::ReleaseSynchroniser()
{
    if (!m_synchroniser)
        return 0;
    try {
        m_synchroniser->Term();
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
    }
    m_synchroniser = {};
    return 0;
}

// Returns the enabled state, the inverse of the argument: true gives 0.
int CConfiguration::SetTaskRunning(bool running)
{
    m_bEnabled = !running;
    return m_bEnabled ? 1 : 0;
}

void CConfiguration::SetOwnerWindow(platform::WindowHandle window, QWidget* widget)
{
    m_ownerWindow = window;
    m_ownerWidget = widget;
}

} // namespace quenlo2
