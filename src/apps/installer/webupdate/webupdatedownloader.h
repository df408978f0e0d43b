#pragma once

#include "installer/config/records.h"
#include "installer/services/windowmessages.h"

#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace installer {

class CInstallerConfig;
class CInstallerMsi;

/// Download failures, as IWM_DOWNLOAD_FAILED carries them.
enum DownloadFailure : int {
    kDownloadBadRecord = 2,
    kDownloadNetwork = 3,
    kDownloadAccessDenied = 5,
    kDownloadFileError = 6,
};

/// Web-check results, as IWM_WEBCHECK_RESULT carries them in lParam.
enum WebCheckResult : int { kCheckNotPossible = 0, kNoNewerVersion = 1, kNewerVersion = 2 };

/// Looks on the web server of WEB UPDATE for a newer installer and downloads it, on a thread of its
/// own; every result is posted to the target. What it downloads runs only when it passes the
/// suite's rule for code from a server, with the description's SHA256.
class CWebUpdateDownloader
{
public:
    CWebUpdateDownloader();
    virtual ~CWebUpdateDownloader();
    CWebUpdateDownloader(const CWebUpdateDownloader&) = delete;
    CWebUpdateDownloader& operator=(const CWebUpdateDownloader&) = delete;

    /// `languageName` is the installer's language code; its last hyphen becomes an underscore,
    /// in the caller's text too.
    bool Start(IMessageTarget* target, QString& languageName, CInstallerConfig* config,
               CInstallerMsi* msi);
    bool Check();
    /// Downloads the update of the last check into `targetFolder`. The caller's thread, whose
    /// events must run, gets the estimate of the time left every three seconds.
    bool Download(const QString& targetFolder);
    void Abort();

    /// The remaining time from the byte counts, every three seconds while a download runs.
    static bool EstimateTimeLeft(std::int64_t total, std::int64_t received, std::int64_t sinceTick,
                                 std::int64_t& remaining, TimeLeft& out);

private:
    enum class Job { Check, Download };

    void run();
    void runCheck();
    void runDownload(const QString& folder);
    void startTimer();
    void tick();
    void post(WindowMessage message);

    IMessageTarget* m_target = nullptr;
    CInstallerConfig* m_config = nullptr;
    CInstallerMsi* m_msi = nullptr;
    QString m_languageName;
    int m_timeout = -1;
    UpdateRecord m_update;
    std::atomic_bool m_abort = false;
    std::atomic_bool m_downloading = false;
    std::atomic<std::int64_t> m_total = 0;
    std::atomic<std::int64_t> m_received = 0;
    std::atomic<std::int64_t> m_sinceTick = 0;
    /// The estimate, and the timer that makes it, live on the thread that asked for the download.
    std::int64_t m_remaining = 0;
    std::unique_ptr<QTimer> m_timer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<Job, QString>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace installer
