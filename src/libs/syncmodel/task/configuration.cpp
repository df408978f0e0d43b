#include "syncmodel/task/configuration.h"

#include "syncmodel/results.h"

#include "syncapi/synchu.h"

#include "platform/outwardactions.h"

#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace syncmodel {
namespace {

const QString kLogExtension = u".lml"_qs;
/// What the desktop's opener answers for a file that is missing, and for one that it has no
/// program for.
constexpr std::int32_t kFileNotFound = 2;
constexpr std::int32_t kNoAssociation = 31;

} // namespace

CConfiguration::CConfiguration(platform::WindowHandle owner)
    : m_owner(owner)
{}

CConfiguration::~CConfiguration()
{
    // A derived class is gone by now: only the base's own closing runs here.
    CConfiguration::Close();
}

std::int32_t CConfiguration::Open(const QString&, std::int32_t, std::int32_t, std::int32_t)
{
    return E_NOTIMPL;
}

std::int32_t CConfiguration::Close()
{
    try {
        if (m_synchronizer) {
            m_synchronizer->Term();
            m_synchronizer = {};
        }
    } catch (const std::exception&) {
        m_synchronizer = {};
        m_lastError = kExceptionError;
        return E_FAIL;
    }
    m_lastError = 0;
    return 0;
}

std::int32_t CConfiguration::RunWizard(platform::WindowHandle)
{
    return E_NOTIMPL;
}

std::int32_t CConfiguration::ShowSettings(platform::WindowHandle)
{
    return E_NOTIMPL;
}

std::int32_t CConfiguration::OpenLog()
{
    try {
        const QString path = GetLogFileName();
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

std::int32_t CConfiguration::ScheduleAutomaticSync(std::int32_t)
{
    return E_NOTIMPL;
}

std::int32_t CConfiguration::StopAutomaticSync()
{
    return E_NOTIMPL;
}

QString CConfiguration::GetName() const
{
    return m_name;
}

QString CConfiguration::GetLogFileName() const
{
    return m_name + kLogExtension;
}

std::int32_t CConfiguration::GetLastError() const
{
    return m_lastError;
}

std::int32_t CConfiguration::SynchroniseNowRequested()
{
    return 0;
}

std::int32_t CConfiguration::RestartRequested()
{
    return 0;
}

std::int32_t CConfiguration::ConfigureAgainRequested()
{
    return 0;
}

bool CConfiguration::Exists() const
{
    return QFileInfo(m_name).isFile();
}

void CConfiguration::SetSettingsFile(const QString&) {}

std::int32_t CConfiguration::Reopen(const QString& label, std::int32_t reset)
{
    Close();
    return Open(label, m_openParameter1, m_openParameter2, reset);
}

} // namespace syncmodel
