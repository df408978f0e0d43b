#include "installer/main/installerwnd.h"

#include "installer/config/commandlinetokenizer.h"
#include "installer/config/installerconfig.h"
#include "installer/controls/alertdlg.h"
#include "installer/controls/stepindicator.h"
#include "installer/main/progresssink.h"
#include "installer/main/wizardpage.h"
#include "installer/payload/installerpayload.h"
#include "installer/resources/installerresources.h"
#include "installer/services/installermsi.h"

#include "platform/folders.h"
#include "platform/resources/formatmessage.h"
#include "styleapi/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QStorageInfo>

#include <cstdio>

namespace installer {
namespace {

CInstallerWnd* theWindow = nullptr;

const QString kInitializingFailed = QStringLiteral("Initializing failed. Cannot proceed.");
/// The page background, whose size is every page's size.
constexpr int kPageBackground = 729;
/// The font that the package carries beside the skin, for the languages that name none.
const QString kDefaultFontFile = QStringLiteral("KavrelText-SemiBold.ttf");

} // namespace

CInstallerWnd* GetInstallerWnd()
{
    return theWindow;
}

CInstallerConfig* GetInstallerConfig()
{
    return theWindow ? theWindow->GetConfig() : nullptr;
}

CInstallerWnd::CInstallerWnd(const QString& programPath, const QStringList& arguments)
    : m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath)
    , m_arguments(arguments.isEmpty() && programPath.isEmpty()
                      ? QCoreApplication::arguments().mid(1)
                      : arguments)
{
    theWindow = this;
    setWindowFlags(Qt::FramelessWindowHint);
    resize(800, 600);
    m_payload = std::make_unique<CInstallerPayload>(m_programPath);
    m_resources = std::make_unique<CInstallerResources>(m_payload.get());
    SetInstallerResources(m_resources.get());
    m_config = std::make_unique<CInstallerConfig>(m_payload.get());
    // Reading the cached copy must not move this run's payload to another source folder.
    m_uninstallConfig = std::make_unique<CInstallerConfig>(nullptr);
    m_msi = std::make_unique<CInstallerMsi>(this, true);
    m_workerThread = std::thread([this] { InstallerWorkerThread(); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                &CInstallerWnd::OnCommitDataRequest);
    for (int language :
         {2057, 1025, 3076, 2052, 1028, 1029, 1030, 1043, 1033, 1052, 1035, 1036, 3084, 1031,
          1032, 1037, 1038, 1057, 1040, 1041, 1044, 1045, 2070, 1046, 1048, 1049, 1051, 1060,
          2058, 1034, 1053, 1054, 1055, 1066, 1050, 1061, 1062, 1063, 1081, 1042, 1086})
        m_languageCodes.emplace(language, GetLanguageCode(language));
}

CInstallerWnd::~CInstallerWnd()
{
    m_cancelRequested = true;
    m_quitEvent.set();
    if (m_config) {
        for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
            PackageRecord* package = nullptr;
            if (m_config->GetPackage(int(index), package)) {
                package->preparedEvent.set();
                package->installedEvent.set();
            }
        }
    }
    if (m_workerThread.joinable())
        m_workerThread.join();
    m_pages.clear();
    m_msi.reset();
    if (theWindow == this)
        theWindow = nullptr;
}

bool CInstallerWnd::QueryEndSession()
{
    if (!m_externalRunning)
        return true;
    m_rebootNeeded = true;
    return false;
}

/// The session manager asks before the log-in session ends; only a session that lets the
/// installer speak can be told to stay.
void CInstallerWnd::OnCommitDataRequest(QSessionManager& manager)
{
    if (!QueryEndSession() && manager.allowsInteraction())
        manager.cancel();
}

void CInstallerWnd::PostMessage(WindowMessage message)
{
    QMetaObject::invokeMethod(
        this, [this, message = std::move(message)] { WindowProc(message); }, Qt::QueuedConnection);
}

void CInstallerWnd::OnMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void CInstallerWnd::FailInitialization(const QString& reason)
{
    const QString text =
        reason.isEmpty() ? kInitializingFailed : kInitializingFailed + u'\n' + reason;
    std::fprintf(stderr, "Installer: %s\n", qPrintable(text));
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !m_fullySilent)
        QMessageBox::critical(nullptr, QStringLiteral("Installer"), text);
    m_failed = true;
    m_lastFailure = 1603;
    CloseInstaller();
}

int CInstallerWnd::Start()
{
    GetDataFolder();
    if (!m_payload) {
        FailInitialization();
        return 0;
    }
    m_payload->Open();
    m_resources->PrepareTempFolder();
    m_dataFolder = GetDataFolder();
    m_payload->SetTargetFolder(m_dataFolder);

    const QString commandLine = CCommandLineTokenizer::FromArguments(m_arguments);
    // Unpacking needs no configuration: a program without its payload says so, not that it
    // cannot start.
    CInstallerConfig options(nullptr);
    options.ParseCommandLine(commandLine);
    if (options.IsUnpackRequested()) {
        m_mode = kModeUnpack;
        m_exitCode = RunUnpackOnly(options.GetUnpackFolder());
        m_completed = true;
        CloseInstaller();
        return 0;
    }
    m_config->ScanMergeOption(commandLine);
    QString cache = m_dataFolder;
    const QStringList cachesBefore =
        QDir(m_dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!m_config->Read(cache)) {
        FailInitialization();
        return 0;
    }
    m_madeCacheFolder = !cachesBefore.contains(QDir(cache).dirName());
    m_config->ParseCommandLine(commandLine);
    m_msi->FilterBySystem(m_config.get());
    m_msi->UpdateInstalledStates(m_config.get(), true);
    ParseModeOptions();
    if (m_mode == kModeUnpack) {
        m_exitCode = RunUnpackOnly(m_config->GetUnpackFolder());
        m_completed = true;
        CloseInstaller();
        return 0;
    }
    const std::uint8_t detected = m_msi->DetectInstallMode(m_config.get());
    if (m_mode == kModeNothing)
        m_mode = detected;
    m_packagesToProcess = int(m_config->GetPackageCount());
    m_cleanBeforeInstall = m_config->GetCleanBeforeInstall();
    m_cleanAfterInstall = m_config->GetCleanAfterInstall();
    m_cleanBeforeUninstall = m_config->GetCleanBeforeUninstall();
    m_cleanAfterUninstall = m_config->GetCleanAfterUninstall();

    ChooseLanguage(m_language);
    const QString languageFile = QStringLiteral("Installer_%1.txt").arg(GetLanguageCode());
    setWindowTitle(GetPackageTitle());
    bool failed = m_resources->LoadSkin() != kResourceDone;
    if (!failed)
        m_stepIndicator = std::make_unique<CStepIndicator>(m_resources.get());
    failed = m_resources->LoadLanguage(languageFile) != kResourceDone || failed;
    InstallStartupFont();
    const LogSettings log = m_config->GetLogSettings();
    m_msi->SetLogOptions({log.append, log.mode});
    ParseSilentOption();
    if (failed) {
        FailInitialization();
        return 0;
    }
    if (const std::optional<QString> missing = MissingPageBackground()) {
        FailInitialization(*missing);
        return 0;
    }
    if (m_mode == kModeInstall) {
        const int selected = SelectLanguage();
        if (selected == 2 || selected == 103) {
            m_silent.showSplash = false;
            m_lastFailure = 1602;
            m_failed = true;
            CloseInstaller();
            return 0;
        }
    }
    m_packageTexts.clear();
    setWindowTitle(GetPackageTitle());
    if (!RunStartupChecks()) {
        m_failed = true;
        CloseInstaller();
        return 0;
    }
    if (BuildPages(m_mode) != 0 || m_pages.size() < 2) {
        m_failed = true;
        CloseInstaller();
        return 0;
    }
    NextPage();
    m_resources->CopyResourcesToCache(GetCacheFolder());
    return 0;
}

void CInstallerWnd::InstallStartupFont()
{
    FontRecord font;
    m_config->GetFontForLanguage(font, m_language);
    // A font is a file and a face together: half of one is not used.
    if (font.fileName.isEmpty() || font.typefaceName.isEmpty()) {
        font.fileName = kDefaultFontFile;
        font.typefaceName = QString::fromLatin1(styleapi::kTextSemiBoldFamily);
    }
    m_resources->InstallFont(font.fileName, font.typefaceName);
}

void CInstallerWnd::ParseModeOptions()
{
    if (m_config->IsXRequested()) {
        m_mode = kModeMaintenance;
        m_xValue = m_config->GetXValue();
    }
    if (m_config->IsUnpackRequested())
        m_mode = kModeUnpack;
    else if (m_config->IsMaintenanceRequested())
        m_mode = kModeMaintenance;
}

bool CInstallerWnd::ShowsAPage() const
{
    return m_silent.showWelcome || m_silent.showLicence || m_silent.showStart
           || m_silent.showMaintenance || m_silent.showSelection || m_silent.showProgress
           || m_silent.showComplete || m_silent.showInterruption;
}

std::optional<QString> CInstallerWnd::MissingPageBackground()
{
    if (!ShowsAPage())
        return std::nullopt;
    int result = kResourceDone;
    if (m_resources->GetImage(kPageBackground, &result) && result == kResourceDone)
        return std::nullopt;
    const QString file = m_resources->GetImageFileName(kPageBackground);
    return file.isEmpty() ? QStringLiteral("The skin names no page background.")
                          : QStringLiteral("%1 cannot be read.").arg(file);
}

bool CInstallerWnd::RunStartupChecks()
{
    if (!m_msi->IsAdministrator()) {
        QString text;
        m_resources->GetText(20123, text);
        ShowMessage(text, kMessageOk);
        return false;
    }
    if (m_mode != kModeInstall)
        return true;
    return CheckSupportedSystem() && CheckDiskSpace() && CheckProducts();
}

bool CInstallerWnd::CheckSupportedSystem()
{
    const OsInfo os = m_msi->GetOsInfo();
    const int architecture = m_msi->Is64BitWindows() ? 2 : 1;
    bool supported = m_config->GetOsSupportCount() == 0;
    for (std::uint32_t index = 0; index < m_config->GetOsSupportCount(); ++index) {
        OsSupportRecord record;
        m_config->GetOsSupport(index, record);
        if (record.targetOs == os.osId && record.targetSystem == architecture
            && os.servicePackMajor >= record.requiredSpLevel)
            supported = true;
    }
    PackageRecord* main = nullptr;
    if (supported && m_config->GetPackage(m_config->GetMainPackageIndex(), main)) {
        if (!main->targetOss.empty() && !main->targetOss.contains(os.osId))
            supported = false;
        if ((main->targetSystem == 1 && architecture == 2)
            || (main->targetSystem == 2 && architecture == 1))
            supported = false;
    }
    if (!supported) {
        QString text;
        m_resources->GetText(20126, text);
        ShowMessage(text, kMessageOk);
    }
    return supported;
}

bool CInstallerWnd::CheckDiskSpace()
{
    m_packagesToProcess = 0;
    for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (m_config->GetPackage(int(index), package) && isToBeInstalled(package->installedState))
            ++m_packagesToProcess;
    }
    const QStorageInfo storage(m_dataFolder);
    const std::uint64_t freeMegabytes = std::uint64_t(storage.bytesAvailable()) >> 20;
    const std::uint32_t required =
        m_config->GetTotalRequiredDiskSpace(m_msi.get(), m_config->GetDefaultLanguage());
    if (freeMegabytes >= required)
        return true;
    QString text;
    m_resources->GetText(20124, text);
    // The destination is not chosen yet: the text names no folder here.
    ShowMessage(platform::formatMessage(text, GetPackageTitle(), QString(),
                                        platform::formatMessage(u"%d MB", required)),
                kMessageOk);
    return false;
}

bool CInstallerWnd::CheckProducts()
{
    for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (!m_config->GetPackage(int(index), package))
            continue;
        QString name;
        QString version;
        QString text;
        if (!m_msi->RequiredProductsPresent(package, m_config.get())) {
            m_resources->GetText(20245, text);
        } else if (const int blocked =
                       m_msi->FindBlockingProduct(package, m_config.get(), name, version)) {
            m_resources->GetText(blocked == 1 ? 20185 : 20401, text);
        } else {
            continue;
        }
        const QString title = GetPackageTitle();
        ShowMessage(platform::formatMessage(text, name, name, title, title), kMessageOk);
        return false;
    }
    return true;
}

int CInstallerWnd::ShowMessage(const QString& text, int style)
{
    if (!m_showErrors)
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return 0;
    if (!m_alert)
        m_alert = std::make_unique<CAlertDlg>();
    auto* page = dynamic_cast<QWidget*>(GetCurrentPage());
    return m_alert->Show(page && page->isVisible() ? page : nullptr, text, GetPackageTitle(),
                         style);
}

QString CInstallerWnd::GetDataFolder()
{
    const QString folder =
        platform::knownFolder(platform::Folder::CommonAppData) + QStringLiteral("/Installations/");
    QDir().mkpath(folder);
    return folder;
}

QString CInstallerWnd::GetCacheFolder()
{
    PackageRecord* main = nullptr;
    if (!m_config->GetPackage(m_config->GetMainPackageIndex(), main))
        return GetDataFolder();
    const QString folder = GetDataFolder() + main->productCode + u'/';
    QDir().mkpath(folder);
    return folder;
}

QString CInstallerWnd::GetTargetFolder()
{
    if (!m_targetFolder.isEmpty())
        return m_targetFolder;
    bool fromCommandLine = false;
    const QString setting = m_config->GetTargetFolderSetting(&fromCommandLine);
    if (!fromCommandLine && ReadUpgradedTargetFolder())
        return m_targetFolder;
    // Only the name: the folder is made when the suite is installed there.
    const QString programs = platform::knownFolderPath(platform::Folder::ProgramFiles);
    if (fromCommandLine || QDir::isAbsolutePath(setting))
        m_targetFolder = setting;
    else if (!setting.isEmpty())
        m_targetFolder = programs + u'/' + QString(setting).replace(u'\\', u'/');
    return m_targetFolder;
}

/// An upgrade goes where the version that it replaces was installed, unless the command line
/// names another folder.
bool CInstallerWnd::ReadUpgradedTargetFolder()
{
    PackageRecord* main = nullptr;
    if (!m_msi || !m_config->GetPackage(m_config->GetMainPackageIndex(), main)
        || main->installedState != InstalledState::OlderVersion)
        return false;
    std::vector<RelatedProduct> products;
    QString folder;
    if (!m_msi->GetRelatedProducts(main->upgradeCode, products)
        || !m_config->GetRegTargetFolder(products.front().productCode, folder) || folder.isEmpty())
        return false;
    m_targetFolder = folder;
    return true;
}

/// A run that started no action leaves the machine as it found it: the cache folder that it
/// made at its start goes again, and the data folder with it when nothing else is in it. A run
/// that acted keeps its cache, with the logs of what it did.
void CInstallerWnd::ForgetUnusedCache()
{
    if (!m_madeCacheFolder || m_actionStarted)
        return;
    DeleteFolderTree(GetCacheFolder());
    RemoveEmptyDataFolder(m_dataFolder);
}

void CInstallerWnd::SetTargetFolder(const QString& folder)
{
    m_targetFolder = folder;
}

QString CInstallerWnd::GetInstallerFileName() const
{
    return QFileInfo(m_programPath).fileName();
}

IWizardPage* CInstallerWnd::GetCurrentPage() const
{
    if (m_currentPage < 0 || std::size_t(m_currentPage) >= m_pages.size())
        return nullptr;
    return m_pages[std::size_t(m_currentPage)].get();
}

void CInstallerWnd::WindowProc(const WindowMessage& message)
{
    switch (message.id) {
    case IWM_REPAIR_DONE:
        OnRepairDone(message.wParam != 0);
        break;
    case IWM_EXE_DONE:
        m_externalRunning = false; // its own installation has ended, or the user went on
        OnInstallDone(message.wParam != 0);
        break;
    case IWM_INSTALL_DONE:
        OnInstallDone(message.wParam != 0);
        break;
    case IWM_UNINSTALL_DONE:
        OnUninstallDone(message.wParam != 0);
        break;
    case IWM_REPAIR_FAILED:
    case IWM_INSTALL_FAILED:
    case IWM_UNINSTALL_FAILED:
        OnActionFailed(std::uint32_t(message.wParam));
        break;
    case IWM_MSI_MESSAGE:
        OnMsiMessage(message);
        break;
    case IWM_EXE_STILL_RUNNING:
        OnExeStillRunning(message);
        break;
    case IWM_PROGRAMS_RUNNING:
        OnProgramsRunning(message);
        break;
    case IWM_UNPACK_DONE:
        if (m_cancelRequested)
            ShowInterruptionPage();
        break;
    case IWM_UNPACK_FAILED:
        m_unpackActive = false;
        ShowInterruptionPage();
        break;
    case IWM_PROGRESS_START:
        if (m_progressSink)
            m_progressSink->SetRange(message.wParam);
        break;
    case IWM_PROGRESS_ADVANCE:
        if (m_progressSink)
            m_progressSink->SetPosition(message.wParam, message.lParam != 0);
        break;
    case IWM_CACHE_CLEANED:
        OnCacheCleaned();
        break;
    case IWM_REBOOT_NEEDED:
        m_rebootNeeded = true;
        break;
    case IWM_WEBUPDATE_READY:
        RestartWithDownloadedInstaller(message.text);
        break;
    default:
        break;
    }
}

} // namespace installer
