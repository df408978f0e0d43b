/*
 * Carries an installation from the chosen packages to the final page, split between the main
 * thread and one worker. The main thread copies what the worker needs into a plan and hands it
 * over under a lock. The worker unpacks every package, then takes them one by one: it posts the
 * installation back to the main thread and sleeps until the package's event is set. Results reach
 * the main thread as messages, which wake the worker for the next package or, after a failure,
 * release it with the cancel flag raised. Repair and removal start here too but do not use the
 * worker's plan.
 */
#include "installer/main/installerwnd.h"
#include "installer/main/installplan.h"
#include "installer/main/progresssink.h"
#include "installer/main/wizardpage.h"

#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/payload/installerpayload.h"
#include "installer/resources/installerresources.h"
#include "installer/services/installermsi.h"

#include "platform/commandline.h"
#include "platform/msi/installer.h"
#include "platform/msi/resulttext.h"
#include "platform/resolver.h"
#include "platform/resources/formatmessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace installer {
namespace {

// 900000 ms is 15 minutes, counted for each action separately.
constexpr int kCustomActionWaitMilliseconds = 900000;
constexpr int kProgramsRunningText = 20402;
// Folder names inside the payload are written with backslashes, while the same folders on disk are
// addressed with slashes, as in RunCommonCustomActions.
const QString kCommonActions = QStringLiteral("Installer\\CommonCustomActions\\");
const QString kNotices =
    QStringLiteral("Third party copyright license and acknowledgement notices.txt");

/// A program that the installer starts, and its own copy, are run as programs.
void makeExecutable(const QString& path)
{
    // The execute bits are added to the permissions that the file already has, so its read and
    // write bits stay as they were.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                    | QFile::ExeOther);
}

constexpr char kInstallerCommand[] = "msiexec";

/// The installer command that opens a package of the installer layer: the suite's own, beside
/// this program or in the folder that this run installs the suite to, else the one on the
/// search path. A path that holds a quote cannot be the command's first word and is passed over.
QString installerCommand(const QString& targetFolder)
{
    const QString name = QLatin1String(kInstallerCommand);
    const QStringList places = {
        platform::findProgram(name),
        targetFolder.isEmpty() ? QString()
                               : platform::findProgram(QDir(targetFolder).filePath(name)),
    };
    // The first usable place wins. The fallback is the bare name, which is neither empty nor
    // quoted, so whoever builds a command line from the result can put it between quotes.
    for (const QString& found : places) {
        if (!found.isEmpty() && !found.contains(u'"'))
            return found;
    }
    return name;
}

} // namespace

void CInstallerWnd::StartSelectedPackages()
{
    bool any = false;
    // A selected package counts only while its installed state still calls for an installation. A
    // selection whose packages are all in place already is therefore treated like an empty one,
    // and the run fails instead of starting an action with nothing to do.
    for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (m_config->GetPackage(int(index), package) && package->selected
            && isToBeInstalled(package->installedState))
            any = true;
    }
    if (!any) {
        FailRun();
        return;
    }
    NextPage();
    StartAction(kActionInstall);
}

// Any kind other than repair and removal is taken as an installation. Repair and removal call
// their first step directly on this thread; the installation goes through the worker, because its
// unpacking and custom actions block.
void CInstallerWnd::StartAction(int kind)
{
    m_actionStarted = true;
    if (kind == kActionRepair) {
        m_actionState = kActionRunning;
        // OnInstallDone looks at this mode: anything but kModeInstall makes it report a finished
        // repair instead of waking the worker.
        m_mode = kModeRepair;
        m_msi->KeepRepairSet(m_config.get());
        m_currentPackage = 0;
        QString folder;
        QString name;
        // An installer file that the cache already holds is kept here, whereas an installation
        // replaces it. The result is not needed, since the call also sets m_installerFileName,
        // even when nothing is copied.
        CopySelfToCache(folder, name, false);
        if (m_progressSink) {
            m_progressSink->ShowPackageList(int(m_config->GetPackageCount()), 1);
            QString title;
            PackageRecord* first = nullptr;
            if (m_config->GetPackage(0, first))
                GetTitleOf(first, title);
            m_progressSink->PackageStarted(0, int(m_config->GetPackageCount()), title);
        }
        m_rebootNeeded = false;
        RepairCurrentPackage();
        return;
    }
    if (kind == kActionUninstall) {
        m_actionState = kActionRunning;
        m_msi->KeepUninstallSet(m_config.get());
        // Removal begins at the last package, the reverse of the installation order: with three
        // packages it starts at index 2.
        m_currentPackage = int(m_config->GetPackageCount()) - 1;
        m_rebootNeeded = false;
        UninstallCurrentPackage();
        return;
    }
    m_actionState = kActionRunning;
    m_currentPackage = 0;
    if (m_progressSink)
        m_progressSink->ShowPackageList(0, 0);
    // The order matters: the states are refreshed and the package set is settled before the plan
    // is made, because the plan copies both the states and the indices. A later change to m_config
    // would not reach the worker.
    m_msi->UpdateInstalledStates(m_config.get(), false);
    m_msi->KeepSelectedPackages(m_config.get());
    HandOverPlan(MakeInstallPlan());
}

// Must run on the main thread, which owns m_config. The action log stays empty when logging is
// off, and RunCustomActions then discards the output of the programs.
InstallPlan CInstallerWnd::MakeInstallPlan()
{
    InstallPlan plan;
    plan.cacheFolder = GetCacheFolder();
    plan.targetFolder = GetTargetFolder();
    plan.payloadOpen = m_payload->IsOpen();
    if (!m_config->IsLogOff())
        plan.actionLog = plan.cacheFolder + QStringLiteral("CustomActions.log");
    for (std::uint32_t index = 0; index < m_config->GetCustomActionPreCount(); ++index) {
        CustomAction action;
        if (m_config->GetCustomActionPre(index, action))
            plan.commonActionsPre.push_back(action);
    }
    for (std::uint32_t index = 0; index < m_config->GetCustomActionPostCount(); ++index) {
        CustomAction action;
        if (m_config->GetCustomActionPost(index, action))
            plan.commonActionsPost.push_back(action);
    }
    for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (m_config->GetPackage(int(index), package))
            plan.packages.push_back(PlanPackage(package, int(index)));
    }
    return plan;
}

// Copies by value what the worker reads. The record pointer is kept for the two events and for
// work that is posted back to the main thread, so the record has to outlive the run.
PlannedPackage CInstallerWnd::PlanPackage(PackageRecord* package, int index)
{
    PlannedPackage planned;
    planned.record = package;
    planned.index = index;
    planned.packageName = package->packageName;
    planned.packageDirectory = package->packageDirectory;
    planned.productCode = package->productCode;
    planned.backwardCompatibleToVersion = package->backwardCompatibleToVersion;
    planned.kind = package->kind;
    planned.installedState = package->installedState;
    planned.transformsRequired = package->transformsRequired;
    planned.requireReboot = package->requireReboot;
    planned.languages = package->languages;
    for (const auto& variant : package->variants) {
        // A variant without a setting of its own takes over the package's: with the package at
        // true, an unset variant becomes true and one set to false stays false.
        planned.variants.push_back(
            {variant->variantName, variant->variantDirectory,
             variant->transformsRequired.value_or(package->transformsRequired)});
    }
    planned.customActionsPre = package->customActionsPre;
    planned.customActionsPost = package->customActionsPost;
    return planned;
}

void CInstallerWnd::HandOverPlan(InstallPlan plan)
{
    {
        const std::lock_guard lock(m_planLock);
        // A plan that the worker has not taken yet is replaced. The lock ends with this block,
        // before the event is set, so the woken worker does not run into it.
        m_handedPlan = std::make_unique<InstallPlan>(std::move(plan));
    }
    m_installEvent.set();
}

void CInstallerWnd::InstallerWorkerThread()
{
    for (;;) {
        // The position in the list is the answer: 0 ends the thread, 1 finishes the run, 2 brings
        // a new plan. Reordering the events would change what the checks below mean.
        const std::optional<std::size_t> woken =
            platform::Event::waitForAny({&m_quitEvent, &m_finishEvent, &m_installEvent});
        if (!woken || *woken == 0)
            return;
        if (*woken == 1) {
            OnMainThread([this] { FinishInstallation(); });
            continue;
        }
        std::unique_ptr<InstallPlan> plan;
        {
            const std::lock_guard lock(m_planLock);
            // The move leaves the member null, so a plan runs once, and a wake-up that finds none
            // goes back to waiting.
            plan = std::move(m_handedPlan);
        }
        if (plan)
            RunInstallSequence(*plan);
    }
}

// Meant for the worker alone: on the main thread it would wait for work that only that thread can
// do. The answer event is reset by hand before the question is posted, since it stays set after
// the previous answer.
bool CInstallerWnd::AskMainThread(std::function<void()> question)
{
    m_answerEvent.reset();
    OnMainThread([this, question = std::move(question)] {
        question();
        m_answerEvent.set();
    });
    // The quit event resets itself when a wait takes it. This wait may therefore use up the signal
    // that the worker's loop still needs.
    const std::optional<std::size_t> woken =
        platform::Event::waitForAny({&m_quitEvent, &m_answerEvent});
    if (woken && *woken == 1)
        return true;
    m_quitEvent.set(); // for the worker's loop, which ends on it
    return false;
}

void CInstallerWnd::RunInstallSequence(const InstallPlan& plan)
{
    m_payload->ExtractFile(kNotices, QStringLiteral("\\"), false);
    for (const auto* actions : {&plan.commonActionsPost, &plan.commonActionsPre}) {
        for (const CustomAction& action : *actions) {
            // A command without words gives an empty program and is skipped. Of the rest, the file
            // name alone counts: "tools/check /q" unpacks "check" from the folder of the common
            // actions.
            const QString program = platform::splitCommandLine(action.command).value(0);
            if (!program.isEmpty())
                m_payload->ExtractFile(QFileInfo(program).fileName(), kCommonActions, false);
        }
    }
    RunCommonCustomActions(plan, true);
    // Every package is unpacked before the first one is installed. A cancel during this phase thus
    // ends the run before any package of the plan has been installed.
    for (const PlannedPackage& package : plan.packages) {
        if (m_cancelRequested)
            return;
        PreparePackage(plan, package);
        package.record->preparedEvent.wait();
    }
    for (const PlannedPackage& package : plan.packages) {
        if (m_cancelRequested)
            return;
        // This call only posts the installation. The wait after it ends when OnInstallDone or
        // OnActionFailed sets the event on the main thread, which keeps the packages strictly one
        // after another.
        InstallPackageStep(plan, package);
        package.record->installedEvent.wait();
        if (m_cancelRequested)
            return;
        // Raised after the wait, because InstallCurrentPackage clears the flag when it begins with
        // package 0.
        if (package.requireReboot)
            m_rebootNeeded = true;
        RecordInstalledPackage(plan, package);
        RunCustomActions(plan, package.customActionsPost,
                         plan.packageFolder(package) + QStringLiteral("CustomActions/"), true,
                         false);
    }
    // Runs before the worker looks at its events again. The finish event that OnInstallDone may
    // have set in the meantime is thus answered only after these last actions.
    RunCommonCustomActions(plan, false);
}

void CInstallerWnd::RecordInstalledPackage(const InstallPlan& plan, const PlannedPackage& package)
{
    // The package and the target folder are captured by copy: the work runs later, when the worker
    // may have finished and destroyed the plan.
    OnMainThread([this, package, target = plan.targetFolder] {
        if (!package.backwardCompatibleToVersion.isEmpty())
            m_config->SetRegBackwardsCompatibleToVersion(package.productCode,
                                                         package.backwardCompatibleToVersion);
        if (package.kind == kMainPackage)
            m_config->SetRegTargetFolder(package.productCode, target);
    });
}

void CInstallerWnd::UnpackPackageTransforms(const PlannedPackage& package)
{
    // External packages are started with their own options and get no transform from
    // InstallCurrentPackage, so there is nothing to unpack for them.
    if (package.kind == kExternalPackage)
        return;
    const QString packages = QStringLiteral("Packages\\") + package.packageDirectory + u'\\';
    QStringList folders;
    if (package.transformsRequired)
        folders.append(packages + QStringLiteral("Setup\\"));
    for (const PlannedVariant& variant : package.variants) {
        if (!variant.variantDirectory.isEmpty() && variant.transformsRequired)
            folders.append(packages + variant.variantDirectory + u'\\');
    }
    for (const QString& folder : folders) {
        // One file per language and folder: directory "Core" with languages 1031 and 1033 gives
        // Packages\Core\Setup\1031.mst and 1033.mst. InstallCurrentPackage builds the same names
        // when it picks a transform.
        for (const int language : package.languages)
            m_payload->ExtractFile(QStringLiteral("%1.mst").arg(language), folder, false);
    }
}

void CInstallerWnd::PreparePackage(const InstallPlan& plan, const PlannedPackage& package)
{
    // Even a skipped package sets its event, because RunInstallSequence waits for it right after
    // this call. The skip applies only while the payload is open; without a payload, every package
    // is prepared.
    if (plan.payloadOpen && !isToBeInstalled(package.installedState)) {
        package.record->preparedEvent.set();
        return;
    }
    if (!plan.payloadOpen)
        m_resources->CopyResourcesToCache(plan.cacheFolder, package.packageDirectory);
    const QString packages = QStringLiteral("Packages\\") + package.packageDirectory + u'\\';
    QDir().mkpath(plan.packageFolder(package) + QStringLiteral("Setup"));
    UnpackPackageTransforms(package);
    for (const auto* actions : {&package.customActionsPre, &package.customActionsPost}) {
        for (const CustomAction& action : *actions) {
            const QString program = platform::splitCommandLine(action.command).value(0);
            if (!program.isEmpty())
                m_payload->ExtractFile(QFileInfo(program).fileName(),
                                       packages + QStringLiteral("CustomActions\\"), false);
        }
    }
    std::vector<UnpackEntry> list;
    // A variant without a directory of its own goes to Setup, beside the package's base file,
    // which is added last. Entries without a file name are left out.
    for (const PlannedVariant& variant : package.variants) {
        if (!variant.variantName.isEmpty())
            list.push_back({variant.variantName,
                            packages
                                + (variant.variantDirectory.isEmpty() ? QStringLiteral("Setup")
                                                                      : variant.variantDirectory)
                                + u'\\',
                            false, false, package.packageName});
    }
    list.push_back({package.packageName, packages + QStringLiteral("Setup\\"), false, false,
                    package.packageName});
    m_payload->ExtractList(list);
    package.record->preparedEvent.set();
}

void CInstallerWnd::InstallPackageStep(const InstallPlan& plan, const PlannedPackage& package)
{
    const int count = int(plan.packages.size());
    // The package texts are loaded and kept by the main thread, which shows the title.
    OnMainThread([this, record = package.record, index = package.index, count] {
        QString title;
        GetTitleOf(record, title);
        if (m_progressSink)
            m_progressSink->PackageStarted(index, count, title);
    });
    // These run on the worker before the installation is posted, so the package's installation
    // starts only once its own preliminary programs have ended or used up their time.
    RunCustomActions(plan, package.customActionsPre,
                     plan.packageFolder(package) + QStringLiteral("CustomActions/"), true, false);
    if (package.kind == kMainPackage) {
        // Whether the products that the package needs are there depends on the selection and on
        // what this run has installed so far: the main thread knows.
        QStringList fromCache;
        // The lambda may write to a local variable by reference because the worker stands still
        // until the question is answered.
        if (!AskMainThread([&] { fromCache = RequiredPackagesInCache(package.record); }))
            return;
        InstallFromCache(fromCache, count);
    }
    // No index is passed along: the main thread installs the package that m_currentPackage names
    // at that moment, and OnInstallDone moves that number on.
    OnMainThread([this] { InstallCurrentPackage(); });
}

CInstallerConfig* CInstallerWnd::CachedConfig()
{
    // The start-up wrote the cached copy for the last time: one reading serves the whole run.
    if (!m_uninstallConfigRead) {
        QFile file(GetCacheFolder() + QStringLiteral("Installer/Configuration.icf"));
        // A missing file leaves the read flag unset, so the next call tries again. Once parsed,
        // the same object is returned for the rest of the run and remains owned by this window.
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        CLineReader reader(file.readAll());
        m_uninstallConfig->Parse(reader);
        m_uninstallConfigRead = true;
    }
    return m_uninstallConfig.get();
}

// Runs on the main thread, asked by the worker through AskMainThread. The cached configuration is
// read only when a required product is missing; without one the list is empty and nothing extra is
// installed.
QStringList CInstallerWnd::RequiredPackagesInCache(PackageRecord* package)
{
    QStringList files;
    CInstallerConfig* cached = nullptr;
    if (m_msi->RequiredProductsPresent(package, m_config.get()) || !(cached = CachedConfig()))
        return files;
    for (const ProductRule* rule : package->requiredProducts) {
        m_msi->UpdateInstalledStates(cached, false);
        for (std::uint32_t index = 0; index < cached->GetPackageCount(); ++index) {
            PackageRecord* candidate = nullptr;
            // A candidate must carry the upgrade code that the rule asks for, be a hidden package
            // and not be installed yet.
            if (cached->GetPackage(int(index), candidate)
                && candidate->upgradeCode == rule->upgradeCode && candidate->kind == kHiddenPackage
                && candidate->installedState == InstalledState::NotInstalled) {
                // The path goes in holding the cache folder, whereas InstallCurrentPackage passes
                // an empty string and puts the folder in front of the result itself.
                QString path = GetCacheFolder();
                m_msi->GetPackageFilePath(candidate, m_language, path);
                files.append(path);
            }
        }
    }
    return files;
}

void CInstallerWnd::InstallFromCache(const QStringList& files, int count)
{
    for (const QString& path : files) {
        OnMainThread([this, count] {
            // The index lies outside the plan's packages on purpose of its arithmetic: with 3
            // packages, numbered 0 to 2, it is 4. The empty title goes with it, as these files are
            // not in the list.
            if (m_progressSink)
                m_progressSink->PackageStarted(count + 1, count, {});
        });
        platform::msi::installProduct(path, {});
    }
}

QString CInstallerWnd::PackageProperties(const PackageRecord* package) const
{
    QString properties =
        u' ' + m_config->GetCommonCustomOptions() + u' ' + package->customOptions + u' ';
    if (!package->patches.empty()) {
        QStringList patches(package->patches.begin(), package->patches.end());
        properties += QStringLiteral("PATCH=") + patches.join(u';') + u' ';
    }
    return properties;
}

// Each package directory has its own log in the cache folder, "Core" giving Core.log. The name is
// empty when logging is off.
QString CInstallerWnd::LogFileFor(const PackageRecord* package)
{
    if (m_config->IsLogOff())
        return {};
    return GetCacheFolder() + package->packageDirectory + QStringLiteral(".log");
}

void CInstallerWnd::InstallCurrentPackage()
{
    // The call was queued by the worker, and a cancel may have come in before its turn.
    if (m_cancelRequested)
        return;
    m_externalRunning = false;
    PackageRecord* package = nullptr;
    if (m_currentPackage == 0) {
        if (m_mode == kModeInstall && m_cleanBeforeInstall) {
            if (m_progressSink)
                m_progressSink->ShowPackageList(0, 0);
            PackageRecord* main = nullptr;
            m_config->GetPackage(m_config->GetMainPackageIndex(), main);
            // When cleaning comes first, this call ends with the request and starts no package.
            // The product code is empty if there is no main package.
            m_msi->RequestCleanCache(GetDataFolder(), main ? main->productCode : QString());
            return;
        }
        QString folder;
        QString name;
        // Also sets m_installerFileName, which the request at the end passes on for this package
        // and all later ones, so it has to come before the first request.
        CopySelfToCache(folder, name, true);
        // The mode is tested as a bit: kModeRepair is 8 and kModeSameProduct is 12, that is 4 + 8,
        // so both give 1.
        if (m_progressSink)
            m_progressSink->ShowPackageList(int(m_config->GetPackageCount()),
                                            (m_mode & kModeRepair) ? 1 : 0);
        if (m_config->GetPackage(0, package)) {
            QString title;
            GetTitleOf(package, title);
            m_externalRunning = package->kind == kExternalPackage;
            if (m_progressSink)
                m_progressSink->PackageStarted(0, int(m_config->GetPackageCount()), title);
        }
        m_rebootNeeded = false;
    }
    if (!m_config->GetPackage(m_currentPackage, package))
        return;
    const QString properties = PackageProperties(package);
    const QString log = LogFileFor(package);
    const bool transforms = m_msi->IsTransformsRequired(package, m_language);
    // The package's own language goes before the wizard's: with 1031 chosen for the package and
    // 1033 for the wizard the name is 1031.mst, and with 0 for the package it is 1033.mst.
    const QString transform =
        transforms ? QStringLiteral("%1.mst").arg(
            package->chosenLanguage > 0 ? package->chosenLanguage : m_language)
                   : QString();
    QString file;
    m_msi->GetPackageFilePath(package, m_language, file);
    // An external package leaves here: the properties, transform and log prepared above do not
    // apply to it.
    if (package->kind == kExternalPackage) {
        StartExternalPackage(package, file);
        return;
    }
    m_msi->RequestInstall(GetCacheFolder() + file, GetTargetFolder(), GetCacheFolder(),
                          m_installerFileName, properties, transform, log);
}

void CInstallerWnd::StartExternalPackage(PackageRecord* package, const QString& file)
{
    m_externalRunning = true;
    // The installer's own folder is tried first, and the cache is the fallback. The cached path is
    // not checked, so a file missing from both shows up only when the start fails.
    QString path = m_payload->GetInstallerFolder() + file;
    if (!QFileInfo::exists(path))
        path = GetCacheFolder() + file;
    // An .msi file is opened by the installer command and needs no execute permission; any other
    // package is itself the program.
    const bool msi = m_msi->GetPackageType(package, m_language) == kMsiType;
    if (!msi)
        makeExecutable(path);
    const QString program = msi ? installerCommand(GetTargetFolder()) : path;
    // The program, the command's first word, ends at its closing quote: a path that holds one
    // would start another program, so it is not started.
    const bool writable = !program.contains(u'"');
    QString command = u'"' + program + u'"';
    if (msi)
        command += QStringLiteral(" /i ") + platform::quoteArgument(path);
    // The options are appended unquoted so that several of them stay separate words: /c/tool.exe
    // with /q becomes "/c/tool.exe" /q.
    if (!package->customOptions.isEmpty())
        command += u' ' + package->customOptions;
    QString title;
    GetTitleOf(package, title);
    // An unusable path ends the test before the request is made. Both failures are posted as a
    // message, so they take the same way as a failure reported later.
    if (!writable
        || !m_msi->RequestRunExe(title.isEmpty() ? package->packageName : title, command,
                                 m_msi->GetExeTimeout(package, m_language),
                                 package->waitForWindow)) {
        WindowMessage failed;
        failed.id = IWM_INSTALL_FAILED;
        PostMessage(failed);
    }
}

void CInstallerWnd::OnInstallDone(bool reboot)
{
    if (m_cancelRequested) {
        ShowInterruptionPage();
        return;
    }
    CInstallerConfig::RefreshPathVariable();
    // Outside an installation, the result is passed on as a repair result, with the restart flag
    // in wParam, and the worker's events are left alone.
    if (m_mode != kModeInstall) {
        WindowMessage repaired;
        repaired.id = IWM_REPAIR_DONE;
        repaired.wParam = reboot ? 1 : 0;
        PostMessage(repaired);
        return;
    }
    // The flag is only raised here, never lowered, so one package that wants a restart decides for
    // the whole run.
    if (reboot)
        m_rebootNeeded = true;
    PackageRecord* package = nullptr;
    if (m_config->GetPackage(m_currentPackage, package))
        package->installedEvent.set();
    // The event is already set, but the worker can only post the next installation to this thread,
    // which runs it after this method has returned. By then the index names the next package.
    ++m_currentPackage;
    // With three packages, the second result makes the index 2 and returns; the third makes it 3
    // and goes on to the end of the run.
    if (std::uint32_t(m_currentPackage) < m_config->GetPackageCount())
        return; // the worker goes on with the next package
    if (m_cleanAfterInstall) {
        PackageRecord* main = nullptr;
        m_config->GetPackage(m_config->GetMainPackageIndex(), main);
        m_msi->RequestCleanCache(GetDataFolder(), main ? main->productCode : QString());
        return;
    }
    // The event keeps its signal until the worker is back in its loop, after the actions that
    // follow the last package. The worker then posts FinishInstallation to this thread.
    m_finishEvent.set();
}

void CInstallerWnd::FinishInstallation()
{
    PackageRecord* main = nullptr;
    if (m_config->GetPackage(m_config->GetMainPackageIndex(), main))
        m_config->SetRegLangID(main->productCode, m_language);
    FinishAction();
}

void CInstallerWnd::FinishAction()
{
    if (m_progressSink)
        m_progressSink->Finish();
    // The state returns to idle before the page changes, so the next page does not start out with
    // an action marked as running.
    m_actionState = kIdle;
    NextPage();
}

void CInstallerWnd::OnActionFailed(std::uint32_t result)
{
    m_externalRunning = false;
    m_failed = true;
    // A failure without a code is kept as 1603, the general Windows Installer failure. Code 1602
    // means that the user cancelled, which needs no message.
    m_lastFailure = result != 0 ? result : 1603;
    if (result != 1602) {
        QString text;
        if (m_resources->GetText(1708, text) == kResourceDone) {
            const QString meaning =
                result != 0 ? platform::msi::resultText(result).left(700) : QString();
            text += meaning.isEmpty() ? QStringLiteral("\n(%1)").arg(result)
                                      : QStringLiteral("\n\n") + meaning;
            ShowMessage(text, kMessageOk);
        }
    }
    // The worker waits for the package that failed: it is let go, and stops.
    m_cancelRequested = true;
    // The cancel flag is raised before the events, so the worker sees it in the check that follows
    // its wait. Both events of every package are set because the worker may be waiting in either
    // phase and for any of them.
    for (std::uint32_t index = 0; index < m_config->GetPackageCount(); ++index) {
        PackageRecord* package = nullptr;
        if (m_config->GetPackage(int(index), package)) {
            package->preparedEvent.set();
            package->installedEvent.set();
        }
    }
    ShowInterruptionPage();
}

// The message has numbered fields, and replacing starts at field 2. "1: 1304 2: a.txt 3: 5" turns
// "Cannot write [2] ([3])" into "Cannot write a.txt (5)". The first missing or empty field ends
// the loop, so later placeholders stay as they are.
QString CInstallerWnd::FillMessagePlaceholders(const QString& msiText, QString text) const
{
    for (int field = 2;; ++field) {
        const QRegularExpression pattern(
            QStringLiteral("(?:^| )%1: (.*?)(?= \\d+: |$)").arg(field));
        const QRegularExpressionMatch match = pattern.match(msiText);
        if (!match.hasMatch() || match.captured(1).isEmpty())
            break;
        // A value is cut to 260 characters and loses one trailing space, which is left over when
        // two spaces stand before the next field number.
        QString value = match.captured(1).left(260);
        if (value.endsWith(u' '))
            value.chop(1);
        text.replace(QStringLiteral("[%1]").arg(field), value, Qt::CaseInsensitive);
    }
    return text.left(5000);
}

void CInstallerWnd::OnMsiMessage(const WindowMessage& message)
{
    if (!message.request)
        return;
    QString text;
    // Number -1 stands for no text of the installer's own. The message's text is then shown
    // unchanged, as it is when the lookup fails.
    const bool own = message.request->textId != -1
                     && m_resources->GetText(message.request->textId, text) == kResourceDone;
    const QString shown =
        own ? FillMessagePlaceholders(message.request->text, text) : message.request->text;
    // The low four bits hold the button choice: 0x24, a yes/no box with a question icon, becomes
    // 4, kMessageYesNo. The result is a promise and may be fulfilled only once.
    message.request->result.set_value(ShowMessage(shown, message.request->style & 0xF));
}

void CInstallerWnd::OnProgramsRunning(const WindowMessage& message)
{
    if (!message.request)
        return;
    QString text;
    m_resources->GetText(kProgramsRunningText, text);
    // The sender receives the plain answer, 6 for yes or 7 for no, and the decision about the
    // running programs is left to it.
    message.request->result.set_value(
        ShowMessage(platform::formatMessage(text, message.request->text), kMessageYesNo));
}

void CInstallerWnd::OnExeStillRunning(const WindowMessage& message)
{
    QString text;
    m_resources->GetText(message.wParam == 1 ? 20289 : 20286, text);
    const int answer = ShowMessage(platform::formatMessage(text, message.text), kMessageYesNo);
    WindowMessage next;
    // Yes lets the package count as finished although its program still runs; any other answer
    // takes the failure path.
    next.id = answer == kAnswerYes ? IWM_EXE_DONE : IWM_INSTALL_FAILED;
    PostMessage(next);
}

bool CInstallerWnd::CopySelfToCache(QString& folder, QString& name, bool overwrite)
{
    // The name and folder are filled in whatever the result, so a caller can use them even when
    // the copy was not made.
    name = GetInstallerFileName();
    m_installerFileName = name;
    folder = GetCacheFolder();
    const QString target = folder + name;
    // When the installer already runs from the cache, source and target are the same file, and the
    // removal below would delete the only copy.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(m_programPath).absoluteFilePath())
        return true;
    if (QFileInfo::exists(target)) {
        if (!overwrite)
            return false;
        // QFile::copy does not overwrite, so the old file has to go first.
        QFile::remove(target);
    }
    if (!QFile::copy(m_programPath, target))
        return false;
    makeExecutable(target);
    return true;
}

bool CInstallerWnd::GetEulaPath(QString& path, QString& format)
{
    // A language that has not been chosen yet is settled here for the whole window, not just for
    // this lookup.
    if (m_language == 0)
        m_language = m_config->GetDefaultLanguage();
    const QString name =
        m_config->GetEulaFilePrefix() + GetLanguageCode() + m_config->GetEulaFileFormat();
    m_payload->ExtractFile(name, QStringLiteral("Installer\\Eula\\"), false);
    path = GetCacheFolder() + QStringLiteral("Installer/Eula/") + name;
    format = m_config->GetEulaFileFormat();
    // False means that the file is neither in the cache nor could be unpacked to it; the path and
    // the format are filled in all the same.
    return QFileInfo::exists(path);
}

void CInstallerWnd::RunCustomActions(const InstallPlan& plan,
                                     const std::vector<CustomAction>& actions,
                                     const QString& folder, bool reverse, bool changeFolder)
{
    std::vector<CustomAction> ordered = actions;
    if (reverse)
        std::reverse(ordered.begin(), ordered.end());
    for (const CustomAction& action : ordered) {
        QStringList words = platform::splitCommandLine(action.command);
        if (words.isEmpty())
            continue;
        // Any folder written in the command is dropped and the program is taken from the given
        // folder, where it was unpacked. The remaining words become its arguments.
        const QString program = folder + QFileInfo(words.takeFirst()).fileName();
        makeExecutable(program);
        // What the action writes is a diagnostic: it goes to the installer's log, not the terminal.
        QProcess process;
        // Error output joins normal output, so both end up in the one log, to which each action
        // appends.
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (plan.actionLog.isEmpty())
            process.setStandardOutputFile(QProcess::nullDevice());
        else
            process.setStandardOutputFile(plan.actionLog, QIODevice::Append);
        if (changeFolder)
            process.setWorkingDirectory(folder);
        process.start(program, words);
        // A program that cannot start is passed over, and its exit code does not stop the
        // sequence. One that outlasts the wait is killed when the QProcess object is destroyed at
        // the end of the round.
        if (process.waitForStarted())
            process.waitForFinished(kCustomActionWaitMilliseconds);
    }
}

void CInstallerWnd::RunCommonCustomActions(const InstallPlan& plan, bool pre)
{
    // Common actions run in their listed order, unlike those of a package, which run reversed.
    // Only the ones before the packages get their own folder as the working directory.
    RunCustomActions(plan, pre ? plan.commonActionsPre : plan.commonActionsPost,
                     plan.cacheFolder + QStringLiteral("Installer/CommonCustomActions/"), false,
                     pre);
}

} // namespace installer
