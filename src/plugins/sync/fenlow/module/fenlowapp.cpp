#include "fenlowapp.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"

#include "syncmodel/connectivity/connectivityerrors.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

namespace fenlow {
namespace {

const QString kModuleName = u"Fenlow"_qs;
/// Fenlow speaks with the sync application's texts.
const QString kLanguageModule = u"Quenlo2"_qs;

} // namespace

CFenlowApp& CFenlowApp::instance()
{
    static CFenlowApp application;
    return application;
}

void CFenlowApp::InitInstance()
{
    std::call_once(m_resourcesLoaded, [this] { LoadResources(); });
}

const platform::ResourceModule* CFenlowApp::resources()
{
    InitInstance();
    return m_resources;
}

void CFenlowApp::LoadResources()
{
    m_resources = m_environment.LoadLanguageResources(kLanguageModule);
    const platform::ResourceModule* theme = m_environment.LoadThemeLibrary(kLanguageModule);
    m_environment.SetResourceLibraries(m_resources, theme);
    // Inside the sync application its own environment serves the dialogs; on its own, Fenlow's.
    if (!syncdialogs::GetEnvironment())
        syncdialogs::SetEnvironmentControl(&m_environment);
    if (syncdialogs::GetHelpFilePath().isEmpty())
        syncdialogs::SetHelpFilePath(m_environment.GetHelpFilePath());
}

QString CFenlowApp::string(int id)
{
    const platform::ResourceModule* strings = resources();
    if (!strings)
        return {};
    return strings->string(std::uint32_t(id)).value_or(QString());
}

std::uint16_t CFenlowApp::loggingLevel()
{
    // The worker and the callbacks ask from other threads than the window's.
    const std::lock_guard lock(m_loggingLock);
    return m_environment.GetLoggingLevel();
}

void CFenlowApp::refreshLoggingLevel()
{
    const std::lock_guard lock(m_loggingLock);
    m_environment.GetLoggingLevel(true);
}

bool CFenlowApp::diagnostics()
{
    return loggingLevel() >= syncmodel::kDiagnosticsLoggingLevel;
}

QString CFenlowApp::modulePath() const
{
    return platform::findLibrary(kModuleName);
}

} // namespace fenlow
