#pragma once

#include "installer/config/records.h"
#include "installer/services/windowmessages.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace installer {

class CInstallerConfig;

/// One product installed under an upgrade code.
struct RelatedProduct
{
    QString name;
    QString productCode;
    QString version;
};

/// The running system, as the package rules compare it: an identifier of TARGETOSS (0 for any
/// system they do not name) and its service-pack level.
struct OsInfo
{
    int osId = 0;
    int servicePackMajor = 0;
};

/// What the running system says of itself, as the rules ask for it.
struct VersionInfo
{
    int major = 0;
    int minor = 0;
    int build = 0;
    int servicePackMajor = 0;
    /// 1 for a workstation.
    int productType = 1;
};

/// Logging of the package runs.
struct MsiLogOptions
{
    bool append = false;
    std::uint32_t mode = 0;
};

/// The installer's one gateway to the installer layer and to external package programs. Each
/// request runs on the object's own worker, one at a time in the order given; results come back as
/// messages posted to the target. Also holds the package rules and the system queries.
class CInstallerMsi
{
public:
    /// Without `enable` nothing runs: no worker, no handler. The target is not owned.
    CInstallerMsi(IMessageTarget* target, bool enable);
    virtual ~CInstallerMsi();
    CInstallerMsi(const CInstallerMsi&) = delete;
    CInstallerMsi& operator=(const CInstallerMsi&) = delete;

    virtual bool GetRelatedProducts(const QString& upgradeCode, std::vector<RelatedProduct>& list);
    virtual OsInfo GetOsInfo();
    virtual bool GetVersionInfo(VersionInfo& info);
    /// The processor architecture of the machine: 9 for x64, 0 for 32-bit x86.
    virtual int GetNativeSystemInfo();

    // Requests.

    bool RequestInstall(const QString& packageFile, const QString& installDir,
                        const QString& installerExeDir, const QString& installerExe,
                        const QString& baseCommandLine, const QString& transforms,
                        const QString& logPath);
    bool RequestRepair(const QString& productCode, const QString& reinstallMode,
                       const QString& installerExeDir, const QString& installerExe,
                       const QString& logPath);
    bool RequestUninstall(const QString& productCode, const QString& installerExeDir,
                          const QString& installerExe, const QString& logPath);
    /// Starts `commandLine`, split as the other system splits it and never through a shell.
    bool RequestRunExe(const QString& displayName, const QString& commandLine, int timeoutMs,
                       const QString& windowTitle);
    void RequestCleanCache(const QString& folder, const QString& keepProductCode);
    void Cancel();
    bool IsCancelRequested();
    void SetLogOptions(MsiLogOptions options);
    bool IsComponentInstalled(const QString& productCode, const QString& componentCode,
                              QString& path);

    // System queries.

    bool Is64BitWindows();
    bool IsAdministrator();

    // Package rules.

    std::uint8_t DetectInstallMode(CInstallerConfig* config);
    InstalledState GetInstalledState(PackageRecord* package);
    void UpdateInstalledStates(CInstallerConfig* config, bool resetStatus);
    bool UpdateStatuses(PackageRecord* package, CInstallerConfig* config);
    bool RequiredProductsPresent(PackageRecord* package, CInstallerConfig* config);
    int FindBlockingProduct(PackageRecord* package, CInstallerConfig* config, QString& outName,
                            QString& outVersion);
    bool PrerequisiteFailed(PackageRecord* package, CInstallerConfig* config);
    bool HasInstallablePackages(CInstallerConfig* config);
    int FilterBySystem(CInstallerConfig* config);
    int KeepUninstallSet(CInstallerConfig* config);
    int KeepRepairSet(CInstallerConfig* config);
    int KeepSelectedPackages(CInstallerConfig* config);
    VariantRecord* FindVariant(PackageRecord* package, int language);
    int GetRequiredDiskSpace(PackageRecord* package, int language);
    bool IsTransformsRequired(PackageRecord* package, int language);
    int GetExeTimeout(PackageRecord* package, int language);
    int GetPackageType(PackageRecord* package, int language);
    /// `path` comes in as the base folder and goes out as the package's file below it.
    void GetPackageFilePath(PackageRecord* package, int language, QString& path);
    int GetPackageLanguage(const PackageRecord* package, int fallback) const;

    /// The shared state of the progress bar, which the layer's messages drive.
    struct ProgressModel;

private:
    enum class RequestKind { Install, Uninstall, Repair, RunExe, CleanCache };
    struct Request
    {
        RequestKind kind;
        QString packagePath;
        QString productCode;
        QString commandLine;
        QString logPath;
        int exeTimeout = 0;
        QString exeWindowTitle;
        QString cacheFolder;
        QString cacheKeepCode;
    };

    void post(WindowMessage message);
    void queue(Request request);
    void run();
    void runInstall(const Request& request);
    void runRepair(const Request& request);
    void runUninstall(const Request& request);
    void runExe(const Request& request);
    void runCleanCache(const Request& request);
    void enableLog(const Request& request);
    void postResult(std::uint32_t result, std::uint32_t done, std::uint32_t failed);
    int handleMessage(std::uint32_t type, const QString& message);
    /// The main window's answer when programs of a product being removed still run: whether they
    /// are ended, or the removal is cancelled.
    int AskToEndPrograms(const QString& text);

    IMessageTarget* m_target;
    std::atomic_bool m_cancelRequested = false;
    MsiLogOptions m_logOptions;
    std::unique_ptr<ProgressModel> m_progress;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    bool m_stopping = false;
    std::thread m_worker;
};

/// Splits a version at every character that is not a digit into four numbers.
void ParseVersion(const QString& text, int parts[4]);
/// The sign of a - b.
int CompareVersions(const QString& a, const QString& b);
/// The first of the four languages that the package is made in, else its first, else 0.
int ChoosePackageLanguage(const PackageRecord* package, int lang1, int lang2, int lang3, int lang4);
bool PackageHasLanguage(const PackageRecord* package, int language);

/// The cache clean-up: removes the cache folders below `folder`, and package folders in them,
/// that no installed product needs any longer. Stops between folders when `cancelled` says so.
void CleanCache(const QString& folder, const QString& keepProductCode,
                const std::function<bool()>& cancelled);
bool IsGuidName(const QString& name);
/// Deletes a folder with everything in it. Links are deleted as links, never followed.
void DeleteFolderTree(const QString& path);
/// Deletes the data folder, and the common folder that holds it, when they are empty.
void RemoveEmptyDataFolder(const QString& folder);

/// Starts a program as the user who started the installer, when it runs elevated under sudo.
/// Never through a shell. 0 or an error number.
int StartProcessUnelevated(const QString& program, const QStringList& arguments,
                           const QString& workingFolder = {});

} // namespace installer
