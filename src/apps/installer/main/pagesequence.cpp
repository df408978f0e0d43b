#include "installer/main/installerwnd.h"
#include "installer/main/progresssink.h"
#include "installer/main/wizardpage.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/splashwindow.h"
#include "installer/resources/installerresources.h"
#include "installer/services/installermsi.h"

#include "platform/resources/formatmessage.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace installer {
namespace {

constexpr int kSplashFade = 250;

} // namespace

void CInstallerWnd::ParseSilentOption()
{
    const QString value = m_config->GetSilentMode().toUpper();
    m_silentParsed = true;
    m_fullySilent = value == u"1";
    SilentSwitches switches;
    if (!value.isEmpty()) {
        const auto has = [&value](char letter) { return value.contains(QLatin1Char(letter)); };
        switches.showSplash = has('S');
        switches.showLanguageDialog = has('G');
        switches.showErrors = has('E');
        switches.showInterruption = has('I');
        switches.showWelcome = has('W');
        switches.showLicence = has('L');
        switches.showStart = has('R');
        switches.showMaintenance = has('M');
        switches.showSelection = has('T');
        switches.showProgress = has('P');
        switches.showComplete = has('F');
    }
    m_silent = switches;
    m_showErrors = switches.showErrors;
}

void CInstallerWnd::AppendPage(int kind, bool show)
{
    const PageKind page = PageKind(kind);
    std::unique_ptr<IWizardPage> created =
        GetPageFactory() ? GetPageFactory()->CreatePage(page) : nullptr;
    if (!created)
        created = CreateSilentPage(page);
    if (!show)
        created->SetHidden();
    m_pages.push_back(std::move(created));
}

int CInstallerWnd::BuildPages(std::uint8_t mode)
{
    GetPackageTitle();
    // The splash covers the building of the pages, where there is a screen to show it on.
    std::unique_ptr<CSplashWindow> splash;
    if (m_config->GetShowSplash() && m_silent.showSplash
        && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        splash = std::make_unique<CSplashWindow>(m_resources.get());
        if (splash->LoadImages(765, 766, 767))
            splash->Show(kSplashFade);
    }
    m_pages.clear();
    const bool maintenance = (mode & (kModeMaintenance | kModeRepair | 16)) != 0;
    if (maintenance) {
        // No language is chosen in maintenance: the pages take the font of the one found.
        InstallLanguageFont();
        AppendPage(int(PageKind::Interruption), m_silent.showInterruption);
        AppendPage(int(PageKind::Maintenance), m_silent.showMaintenance);
        AppendPage(int(PageKind::Progress), m_silent.showProgress);
        AppendPage(int(PageKind::Complete), m_silent.showComplete);
    } else if (mode == kModeInstall) {
        AppendPage(int(PageKind::Interruption), m_silent.showInterruption);
        AppendPage(int(PageKind::Welcome), m_silent.showWelcome);
        AppendPage(int(PageKind::Licence), m_silent.showLicence);
        AppendPage(int(PageKind::Start), m_silent.showStart);
        AppendPage(int(PageKind::Selection), m_silent.showSelection);
        AppendPage(int(PageKind::Progress), m_silent.showProgress);
        AppendPage(int(PageKind::Complete), m_silent.showComplete);
    } else if (mode == kModeNewerInstalled) {
        if (!m_msi->HasInstallablePackages(m_config.get())) {
            QString text;
            m_resources->GetText(20129, text);
            ShowMessage(platform::formatMessage(text, GetPackageTitle()), kMessageOk);
            return 0;
        }
        m_mode = kModeInstall;
        m_upgradeMode = true;
        AppendPage(int(PageKind::Interruption), m_silent.showInterruption);
        ReadInstalledTargetFolder();
        AppendPage(int(PageKind::Selection), m_silent.showSelection);
        AppendPage(int(PageKind::Progress), m_silent.showProgress);
        AppendPage(int(PageKind::Complete), m_silent.showComplete);
    }
    for (const auto& page : m_pages) {
        page->CreatePage(this, m_mode);
        if (IProgressSink* sink = page->ProgressSink())
            m_progressSink = sink;
    }
    ApplyReadingDirection();
    ApplyLanguageFont();
    if (splash)
        splash->Hide(kSplashFade);
    return 0;
}

void CInstallerWnd::ShowPageAt(int index, QRect from)
{
    IWizardPage* page = m_pages[std::size_t(index)].get();
    page->ShowPage(from.topLeft());
}

void CInstallerWnd::NextPage()
{
    if (m_closed)
        return;
    const QRect from = GetCurrentPage() ? GetCurrentPage()->PageGeometry() : QRect();
    IWizardPage* previous = GetCurrentPage();
    ++m_currentPage;
    if (std::size_t(m_currentPage) < m_pages.size()) {
        ShowPageAt(m_currentPage, from);
        if (previous && previous != GetCurrentPage())
            previous->HidePage();
        return;
    }
    m_externalRunning = false;
    m_completed = true;
    if (m_rebootNeeded)
        FinishWithReboot();
    else if ((m_mode == kModeInstall || m_mode == kModeRepair) && !m_config->IsAutorunDisabled())
        StartAutorunPrograms();
    CloseInstaller();
}

void CInstallerWnd::PreviousPage()
{
    const QRect from = GetCurrentPage() ? GetCurrentPage()->PageGeometry() : QRect();
    IWizardPage* leaving = GetCurrentPage();
    int index = m_currentPage - 1;
    while (index > 0 && m_pages[std::size_t(index)]->IsHidden())
        --index;
    if (index <= 0) {
        CloseInstaller();
        return;
    }
    m_currentPage = index;
    ShowPageAt(index, from);
    if (leaving)
        leaving->HidePage();
}

void CInstallerWnd::RestartWizard()
{
    m_config->RestorePackages();
    m_msi->UpdateInstalledStates(m_config.get(), true);
    m_currentPage = 0;
    m_currentPackage = 0;
    m_rebootNeeded = false;
    m_cancelRequested = false;
    m_failed = false;
    m_lastFailure = 0;
    m_packagesToProcess = int(m_config->GetPackageCount());
    if (m_progressSink)
        m_progressSink->Reset();
    for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (m_config->GetPackage(int(index), package)) {
            package->preparedEvent.reset();
            package->installedEvent.reset();
        }
    }
    for (const auto& page : m_pages) {
        if (page->Kind() == PageKind::Selection)
            page->Reset();
    }
    m_cleanBeforeInstall = m_config->GetCleanBeforeInstall();
    m_cleanAfterInstall = m_config->GetCleanAfterInstall();
    m_cleanBeforeUninstall = m_config->GetCleanBeforeUninstall();
    m_cleanAfterUninstall = m_config->GetCleanAfterUninstall();
    m_restarted = true;
    NextPage();
}

void CInstallerWnd::CancelInstallation()
{
    if (m_actionState == kActionRunning) {
        m_failed = true;
        if (m_lastFailure == 0)
            m_lastFailure = 1602;
    }
    m_actionState = kCancelling;
    m_cancelRequested = true;
    if (m_mode == kModeInstall) {
        for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
            PackageRecord* package = nullptr;
            if (m_config->GetPackage(int(index), package)) {
                package->preparedEvent.set();
                package->installedEvent.set();
            }
        }
    }
    m_unpackActive = false;
    m_packagesToProcess = 0;
    m_msi->Cancel();
}

void CInstallerWnd::ShowInterruptionPage()
{
    if (m_actionState == kClosing) {
        CloseInstaller();
        return;
    }
    m_actionState = kIdle;
    if (m_currentPage == 0 || m_pages.empty())
        return;
    const QRect from = GetCurrentPage() ? GetCurrentPage()->PageGeometry() : QRect();
    IWizardPage* leaving = GetCurrentPage();
    m_currentPage = 0;
    ShowPageAt(0, from);
    if (leaving)
        leaving->HidePage();
}

void CInstallerWnd::FailRun()
{
    m_failed = true;
    if (m_lastFailure == 0)
        m_lastFailure = 1603;
    ShowInterruptionPage();
}

void CInstallerWnd::CloseInstaller()
{
    if (m_closed)
        return;
    CancelInstallation();
    m_actionState = kClosing;
    if (IWizardPage* page = GetCurrentPage())
        page->HidePage();
    hide();
    m_closed = true;
    // A run that failed, was refused or was cancelled does not end as a success, nor does a
    // wizard that the user left before its end.
    if (m_failed)
        m_exitCode = int(m_lastFailure != 0 ? m_lastFailure : 1603);
    else if (!m_completed)
        m_exitCode = 1602;
    ForgetUnusedCache();
    QMetaObject::invokeMethod(
        this, [this] { emit closed(); }, Qt::QueuedConnection);
}

bool CInstallerWnd::CancelExternalPackage()
{
    PackageRecord* package = nullptr;
    if (m_mode != kModeInstall || !m_config->GetPackage(m_currentPackage, package)
        || package->kind != kExternalPackage)
        return false;
    CancelInstallation();
    QString text;
    m_resources->GetText(20288, text);
    const QString title = GetPackageTitle();
    ShowMessage(platform::formatMessage(text, title, title), kMessageOk);
    ShowInterruptionPage();
    return true;
}

void CInstallerWnd::SwitchToModify()
{
    if (m_modifyMode)
        return;
    m_modifyMode = true;
    m_mode = kModeInstall;
    std::unique_ptr<IWizardPage> complete = std::move(m_pages.back());
    m_pages.pop_back();
    std::unique_ptr<IWizardPage> progress = std::move(m_pages.back());
    m_pages.pop_back();
    InstallLanguageFont();
    ReadInstalledTargetFolder();
    AppendPage(int(PageKind::Selection), m_silent.showSelection);
    m_pages.back()->CreatePage(this, m_mode);
    progress->CreatePage(this, m_mode);
    complete->CreatePage(this, m_mode);
    m_pages.push_back(std::move(progress));
    m_pages.push_back(std::move(complete));
    ApplyLanguageFont();
}

} // namespace installer
