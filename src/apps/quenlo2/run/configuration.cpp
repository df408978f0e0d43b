#include "quenlo2/run/configuration.h"

#include "platform/outwardactions.h"

#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace quenlo2 {

using namespace syncmodel;

namespace {

/// What the desktop's opener answers for a file that is missing, and for one that it has no
/// program for.
constexpr std::int32_t kFileNotFound = 2;
constexpr std::int32_t kNoAssociation = 31;

} // namespace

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
    try {
        const QString path = LogFilePath();
        if (!QFileInfo(path).isFile()) {
            m_lastError = kFileNotFound;
            return E_FAIL;
        }
        if (!platform::outwardActions().open(QUrl::fromLocalFile(path))) {
            m_lastError = kNoAssociation;
            return E_FAIL;
        }
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
        return E_FAIL;
    }
    m_lastError = 0;
    return 0;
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

HRESULT CConfiguration::Reopen(const QString& label, bool reset)
{
    Close();
    return Open(label, m_pDevice, m_pDeviceSupport, reset);
}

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
