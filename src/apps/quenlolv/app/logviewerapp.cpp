#include "quenlolv/app/logviewerapp.h"

#include "quenlolv/dialogs/logviewerdlg.h"
#include "quenlolv/viewer/commandline.h"

#include "ostrel/core/themeresources.h"
#include "platform/resolver.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"

#include <clocale>

namespace quenlolv {

CLogViewerApp::CLogViewerApp(QStringList arguments)
    : m_arguments(std::move(arguments))
{
    HarvaneInitializeWER();
    syncdialogs::ApplyRightToLeftLayout(m_environment);
}

CLogViewerApp::~CLogViewerApp()
{
    syncdialogs::SetEnvironmentControl(nullptr);
}

bool CLogViewerApp::LoadResources()
{
    const platform::ResourceModule* language = m_environment.LoadLanguageResources(u"Quenlo2"_qs);
    if (!language)
        return false;
    const platform::ResourceModule* theme = m_environment.LoadThemeLibrary(u"Quenlo2"_qs);
    // Without the theme its pictures and templates are looked up in the language module.
    m_environment.SetResourceLibraries(language, theme ? theme : language);
    return true;
}

void CLogViewerApp::SetHelpPath()
{
    const QString help = m_environment.GetHelpFilePath();
    if (!help.isEmpty())
        syncdialogs::SetHelpFilePath(help);
}

int CLogViewerApp::Run()
{
    if (m_environment.GetCompanyName().isEmpty())
        return 0;
    std::setlocale(LC_ALL, "");
    if (!LoadResources())
        return 0;
    syncdialogs::SetEnvironmentControl(&m_environment);
    syncdialogs::UseSkinnedMessageBoxes(m_environment);
    SetHelpPath();

    CLogViewerDlg dialog;
    dialog.m_astrLogFiles =
        LogFilesFromArguments(m_arguments, dialog.recentFiles(), platform::suiteFolder());
    dialog.DoModal();
    dialog.RestoreNavigationSound();
    return 0;
}

} // namespace quenlolv
