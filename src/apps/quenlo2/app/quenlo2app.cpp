#include "quenlo2/app/quenlo2app.h"

#include "quenlo2/app/automationclasses.h"
#include "quenlo2/app/registeredmessages.h"
#include "quenlo2/environment/environment.h"

#include "platform/messages/windowmessages.h"
#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"
#include "platform/singleinstance.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QFileInfo>

#include <clocale>

namespace quenlo2 {

namespace {

constexpr int kExclamationBox = 0x30;

} // namespace

CQuenlo2App::CQuenlo2App(QString program, QStringList arguments, bool automationStart)
    : m_program(std::move(program))
    , m_commandLine(arguments)
    , m_automationStart(automationStart)
{
    syncdialogs::ApplyRightToLeftLayout(GetEnvironmentControl());
}

CQuenlo2App::~CQuenlo2App()
{
    ExitInstance();
}

QString CQuenlo2App::MapiAppName() const
{
    const QString base = QFileInfo(m_program).completeBaseName();
    return base.isEmpty() ? QString() : base + u".exe"_qs;
}

void CQuenlo2App::Unregister()
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    UnregisterAutomationClasses(environment);
    environment.SetRunAtStartup(false, m_program);
    const QString name = MapiAppName();
    if (!name.isEmpty())
        platform::Registry::machine().removeValue(QString::fromUtf16(kMapiAppsKey), name);
}

void CQuenlo2App::RegisterMapiApp()
{
    const QString name = MapiAppName();
    if (!name.isEmpty())
        platform::Registry::machine().setValue(QString::fromUtf16(kMapiAppsKey), name,
                                               QString::fromUtf16(kMapiAppsData));
}

bool CQuenlo2App::LoadResources()
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    m_hLanguageLibrary = environment.LoadLanguageResources(u"Quenlo2"_qs);
    m_hThemeLibrary = environment.LoadThemeLibrary(u"Quenlo2"_qs);
    if (!m_hThemeLibrary)
        return false;
    environment.SetResourceLibraries(m_hLanguageLibrary, m_hThemeLibrary);
    if (!m_hLanguageLibrary)
        return false;
    if (!m_hLanguageLibrary->string(kApplicationTitle)) {
        environment.ShowMessageBox(nullptr, u"Invalid resources"_qs, u"Error"_qs, kExclamationBox);
        return false;
    }
    syncdialogs::SetEnvironmentControl(&environment);
    const QString help = environment.GetHelpFilePath();
    if (!help.isEmpty())
        syncdialogs::SetHelpFilePath(help);
    return true;
}

bool CQuenlo2App::InitInstance()
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    syncdialogs::UseSkinnedMessageBoxes(environment);
    if (m_automationStart)
        m_nStartFlags |= START_HIDDEN | START_AUTOMATION;
    else
        RegisterAutomationClasses(environment, m_program);

    // The unregistration switches contain the registration ones, so they are tested first.
    if (m_commandLine.IsUnregistration()) {
        Unregister();
        return false;
    }
    if (m_commandLine.IsRegistration()) {
        RegisterMapiApp();
        return false;
    }
    if (m_commandLine.Has(u"/ENABLEONSTARTUP"_qs)) {
        environment.SetRunAtStartup(true, m_program);
        return false;
    }
    const QString company = environment.GetCompanyName();
    if (company.isEmpty())
        return false;
    std::setlocale(LC_ALL, "");

    m_instance = std::make_unique<platform::SingleInstance>(
        environment.GetCompanyName(QString::fromUtf16(kInstanceName)));
    const bool another = !m_instance->isFirst();
    if (m_commandLine.Has(u"/SETUP"_qs))
        m_nStartFlags |= START_SETUP;
    if (m_commandLine.Has(u"/CLOSEOTHER"_qs)) {
        if (another)
            platform::broadcastMessage(CloseDownMessage());
        return false;
    }
    if (m_commandLine.Has(u"/NEWINSTANCE"_qs)) {
        m_nStartFlags |= START_NEWINSTANCE;
    } else if (another) {
        platform::broadcastMessage(ShowMainWindowMessage());
        return false;
    }
    if (m_commandLine.Has(u"/NODIALOG"_qs))
        m_nStartFlags |= START_HIDDEN;
    return LoadResources();
}

void CQuenlo2App::ExitInstance()
{
    m_instance.reset();
}

} // namespace quenlo2
