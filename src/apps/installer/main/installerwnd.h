#pragma once

#include "installer/config/records.h"
#include "installer/main/installplan.h"
#include "installer/services/windowmessages.h"

#include "platform/event.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QSessionManager;

namespace installer {

class CAlertDlg;
class CInstallerConfig;
class CInstallerMsi;
class CInstallerPayload;
class CInstallerResources;
class CStepIndicator;
class IProgressSink;
class IWizardPage;

/// Installation modes.
enum InstallMode : std::uint8_t {
    kModeNothing = 0,
    kModeNewerInstalled = 1,
    kModeInstall = 2,
    kModeMaintenance = 4,
    kModeRepair = 8,
    kModeSameProduct = 12,
    kModeUnpack = 32,
};

/// What the main window does between two results.
enum ActionState : int { kIdle = 0, kActionRunning = 1, kCancelling = 2, kClosing = 4 };

/// Kinds of StartAction().
enum ActionKind : int { kActionInstall = 2, kActionUninstall = 4, kActionRepair = 8 };

/// Message-box styles and answers of ShowMessage().
enum MessageStyle : int { kMessageOk = 0, kMessageYesNo = 4 };
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

/// The installer's main window: it is never shown; the pages are shown over its place one at a
/// time. It runs the start-up, the page sequence and every action, driven by the messages that
/// the services, the download and the worker post to it. Everything runs on its thread except
/// the installation worker.
class CInstallerWnd : public QWidget, public IMessageTarget
{
    Q_OBJECT

public:
    /// `programPath` is the installer's own file and `arguments` its command line without the
    /// program; empty means those of the running process.
    explicit CInstallerWnd(const QString& programPath = {}, const QStringList& arguments = {});
    ~CInstallerWnd() override;

    /// The start-up sequence. Returns 0.
    int Start();
    /// The code that the program ends with: 0 after a completed run, 1602 after a cancel or a
    /// wizard left before its end, otherwise the failing result (1603 when there is none).
    int GetExitCode() const { return m_exitCode; }
    /// The wizard's step indicator, made once the skin is loaded.
    CStepIndicator* GetStepIndicator() const { return m_stepIndicator.get(); }
    /// Emitted when the installer has closed.
    Q_SIGNAL void closed();

    /// Whether the log-in session may end now. Not while an external package's own installation
    /// runs: the refusal makes the end of the wizard offer a restart instead.
    bool QueryEndSession();

    void PostMessage(WindowMessage message) override;
    /// Handles one posted message.
    void WindowProc(const WindowMessage& message);

    // For the pages.

    IWizardPage* GetCurrentPage() const;
    int ShowMessage(const QString& text, int style);
    QString GetPackageTitle();
    QString GetDataFolder();
    QString GetCacheFolder();
    QString GetTargetFolder();
    void SetTargetFolder(const QString& folder);
    QString GetInstallerFileName() const;
    bool GetEulaPath(QString& path, QString& format);
    void NextPage();
    void PreviousPage();
    void RestartWizard();
    void ShowInterruptionPage();
    void CancelInstallation();
    void CloseInstaller();
    bool CancelExternalPackage();
    void SwitchToModify();
    void StartAction(int kind);
    /// The selection's start: the install when a package is chosen, else the run fails.
    void StartSelectedPackages();
    /// Ends the run as failed: the interruption page, whose silent action closes.
    void FailRun();
    int SelectLanguage();
    QString GetLanguageCode() const;
    static QString GetLanguageCode(int language);
    static bool IsRightToLeft();
    /// The system's language as a language number.
    static int GetSystemLanguage();
    int InstallLanguageFont();
    void ApplyLanguageFont();
    int LoadPackageTexts(const PackageRecord* package, int language, int id, QString& text,
                         bool force);
    void GetPackageText(const PackageRecord* package, int id, QString& text);
    void GetTitleOf(const PackageRecord* package, QString& title);
    bool HasAutorunPrograms() const;

    std::uint8_t GetMode() const { return m_mode; }
    int GetLanguage() const { return m_language; }
    bool IsExternalRunning() const { return m_externalRunning; }
    bool IsUpgradeMode() const { return m_upgradeMode; }
    bool IsModifyMode() const { return m_modifyMode; }
    bool IsRebootNeeded() const { return m_rebootNeeded; }
    bool IsCancelRequested() const { return m_cancelRequested; }

    CInstallerConfig* GetConfig() const { return m_config.get(); }
    CInstallerMsi* GetMsi() const { return m_msi.get(); }
    CInstallerPayload* GetPayload() const { return m_payload.get(); }
    const std::vector<std::unique_ptr<IWizardPage>>& GetPages() const { return m_pages; }

private:
    struct SilentSwitches
    {
        bool showSplash = true;
        bool showLanguageDialog = true;
        bool showErrors = true;
        bool showInterruption = true;
        bool showWelcome = true;
        bool showLicence = true;
        bool showStart = true;
        bool showMaintenance = true;
        bool showSelection = true;
        bool showProgress = true;
        bool showComplete = true;
    };

    void OnCommitDataRequest(QSessionManager& manager);

    // Start-up.
    bool RunStartupChecks();
    bool CheckSupportedSystem();
    bool CheckDiskSpace();
    bool CheckProducts();
    void ParseModeOptions();
    void ParseSilentOption();
    int RunUnpackOnly(const QString& folder);
    void ChooseLanguage(int& language);
    void InstallStartupFont();
    /// Says that the start failed, and why when `reason` tells, and ends.
    void FailInitialization(const QString& reason = {});
    /// Whether the run shows any page of the wizard.
    bool ShowsAPage() const;
    /// A page takes its size from its background picture: without it no page can show. Null
    /// when the picture loads, else what is missing.
    std::optional<QString> MissingPageBackground();
    void ApplyReadingDirection();

    // Pages.
    int BuildPages(std::uint8_t mode);
    void AppendPage(int kind, bool show);
    void ShowPageAt(int index, QRect from);

    // The installation flow.
    InstallPlan MakeInstallPlan();
    static PlannedPackage PlanPackage(PackageRecord* package, int index);
    /// Gives the plan to the worker and wakes it; the main thread keeps nothing of it.
    void HandOverPlan(InstallPlan plan);
    void InstallerWorkerThread();
    /// Runs `question` on the main thread and waits for it, on the worker. False when the
    /// installer ends first.
    bool AskMainThread(std::function<void()> question);
    void RunInstallSequence(const InstallPlan& plan);
    void PreparePackage(const InstallPlan& plan, const PlannedPackage& package);
    /// The language transforms into the package's Setup folder and into each variant folder
    /// that needs them, keeping what is there.
    void UnpackPackageTransforms(const PlannedPackage& package);
    void InstallPackageStep(const InstallPlan& plan, const PlannedPackage& package);
    /// Writes down, on the main thread, what the registry keeps of an installed package.
    void RecordInstalledPackage(const InstallPlan& plan, const PlannedPackage& package);
    void InstallCurrentPackage();
    void StartExternalPackage(PackageRecord* package, const QString& file);
    /// The cached configuration, or null when the cache folder has none.
    CInstallerConfig* CachedConfig();
    /// The cached packages that give the main package the products it needs and lacks.
    QStringList RequiredPackagesInCache(PackageRecord* package);
    /// Installs them, on the worker.
    void InstallFromCache(const QStringList& files, int count);
    void RunCustomActions(const InstallPlan& plan, const std::vector<CustomAction>& actions,
                          const QString& folder, bool reverse, bool changeFolder);
    void RunCommonCustomActions(const InstallPlan& plan, bool pre);
    /// Runs `work` on the main thread, later: the flow's worker reaches the pages only so.
    void OnMainThread(std::function<void()> work);
    void FinishInstallation();
    void OnInstallDone(bool reboot);
    void OnActionFailed(std::uint32_t result);
    void OnMsiMessage(const WindowMessage& message);
    void OnExeStillRunning(const WindowMessage& message);
    /// Asks whether the programs that still run from the suite's folder are ended for the removal.
    void OnProgramsRunning(const WindowMessage& message);
    QString FillMessagePlaceholders(const QString& msiText, QString text) const;
    bool CopySelfToCache(QString& folder, QString& name, bool overwrite);
    QString LogFileFor(const PackageRecord* package);
    QString PackageProperties(const PackageRecord* package) const;

    // Repair, removal, web update and the end.
    void RepairCurrentPackage();
    void UninstallCurrentPackage();
    void OnRepairDone(bool reboot);
    void OnUninstallDone(bool reboot);
    QString CacheKeptAfterRemoval();
    bool ReadUpgradedTargetFolder();
    void ForgetUnusedCache();
    void OnCacheCleaned();
    void RestartWithDownloadedInstaller(const QString& file);
    void AppendMergeOption(QString& commandLine);
    void ReadInstalledTargetFolder();
    void FinishWithReboot();
    void StartAutorunPrograms();
    void FinishAction();

    QString m_programPath;
    QStringList m_arguments;
    std::unique_ptr<CInstallerPayload> m_payload;
    std::unique_ptr<CInstallerResources> m_resources;
    std::unique_ptr<CInstallerConfig> m_config;
    /// The configuration that the cache folder keeps, read by the installation flow.
    std::unique_ptr<CInstallerConfig> m_uninstallConfig;
    bool m_uninstallConfigRead = false;
    std::unique_ptr<CInstallerMsi> m_msi;
    std::unique_ptr<CStepIndicator> m_stepIndicator;
    IProgressSink* m_progressSink = nullptr;
    std::vector<std::unique_ptr<IWizardPage>> m_pages;
    std::unique_ptr<CAlertDlg> m_alert;

    std::uint8_t m_mode = kModeNothing;
    bool m_fullySilent = false;
    bool m_showErrors = true;
    SilentSwitches m_silent;
    bool m_silentParsed = false;
    QString m_installerFileName;
    QString m_dataFolder;
    bool m_cleanBeforeInstall = false;
    bool m_cleanAfterInstall = false;
    bool m_cleanBeforeUninstall = false;
    bool m_cleanAfterUninstall = false;
    platform::Event m_quitEvent{platform::Reset::Automatic};
    platform::Event m_finishEvent{platform::Reset::Automatic};
    platform::Event m_installEvent{platform::Reset::Automatic};
    platform::Event m_answerEvent{platform::Reset::Manual};
    std::mutex m_planLock;
    /// The plan that the worker takes when it is woken.
    std::unique_ptr<InstallPlan> m_handedPlan;
    std::thread m_workerThread;
    int m_currentPage = 0;
    std::atomic_int m_currentPackage = 0;
    int m_packagesToProcess = 0;
    std::atomic_bool m_rebootNeeded = false;
    std::atomic_bool m_cancelRequested = false;
    bool m_unpackActive = false;
    std::atomic_int m_actionState = kIdle;
    bool m_externalRunning = false;
    bool m_restarted = false;
    bool m_modifyMode = false;
    bool m_upgradeMode = false;
    int m_language = 0;
    QString m_targetFolder;
    QString m_xValue;
    std::map<int, QString> m_languageCodes;
    std::map<const PackageRecord*, int> m_packageTexts;
    int m_exitCode = 0;
    bool m_failed = false;
    /// The run went to its end: past the last page, through an unpacking, or handed over.
    bool m_completed = false;
    std::uint32_t m_lastFailure = 0;
    bool m_closed = false;
    /// This run made the cache folder at its start, and has not started an action since.
    bool m_madeCacheFolder = false;
    bool m_actionStarted = false;
};

/// The one main window, published by its constructor.
CInstallerWnd* GetInstallerWnd();
/// The configuration being installed.
CInstallerConfig* GetInstallerConfig();

} // namespace installer
