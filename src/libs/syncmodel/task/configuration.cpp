/*
 * Supplies the default behaviour that a derived partnership configuration builds on: operations
 * without a base meaning answer E_NOTIMPL, and the three request handlers simply answer 0. Close
 * and OpenLog record their outcome in the last error, while the E_NOTIMPL answers leave it as it
 * was.
 */
#include "syncmodel/task/configuration.h"

#include "syncmodel/results.h"
#include "syncmodel/task/openlogfile.h"

#include "syncapi/synchu.h"

#include <QFileInfo>

#include <exception>

namespace syncmodel {
namespace {

const QString kLogExtension = u".lml"_qs;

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
        // With no synchronizer held, closing only clears the last error, so Close may be repeated.
        if (m_synchronizer) {
            m_synchronizer->Term();
            m_synchronizer = {};
        }
    } catch (const std::exception&) {
        // Term threw before the release above was reached, so the pointer is dropped here and a
        // later Close does not call Term on it again.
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
    m_lastError = OpenLogFile(GetLogFileName());
    return m_lastError == 0 ? 0 : E_FAIL;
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
    // The name itself serves as the path; a directory of that name gives false.
    return QFileInfo(m_name).isFile();
}

void CConfiguration::SetSettingsFile(const QString&) {}

std::int32_t CConfiguration::Reopen(const QString& label, std::int32_t reset)
{
    // Both calls are virtual, so a derived class's versions run; Close's result does not stop
    // Open.
    Close();
    return Open(label, m_openParameter1, m_openParameter2, reset);
}

} // namespace syncmodel
