#include "installer/webupdate/webupdatedownloader.h"

#include "installer/config/installerconfig.h"
#include "installer/config/records.h"
#include "installer/payload/installerpayload.h"
#include "installer/services/installermsi.h"

#include "platform/download/download.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>

namespace installer {
namespace {

namespace download = platform::download;

constexpr auto kTickInterval = std::chrono::seconds(3);
constexpr std::int64_t kSmallestInstaller = 500;

DownloadFailure failureOf(download::Error error)
{
    switch (error) {
    case download::Error::AccessDenied:
        return kDownloadAccessDenied;
    case download::Error::File:
        return kDownloadFileError;
    default:
        return kDownloadNetwork;
    }
}

QString joinUrl(const QString& server, const QString& file, bool backslashEnds)
{
    const bool ends = server.endsWith(u'/') || (backslashEnds && server.endsWith(u'\\'));
    return ends ? server + file : server + u'/' + file;
}

} // namespace

CWebUpdateDownloader::CWebUpdateDownloader() = default;

CWebUpdateDownloader::~CWebUpdateDownloader()
{
    m_abort = true;
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool CWebUpdateDownloader::Start(IMessageTarget* target, QString& languageName,
                                 CInstallerConfig* config, CInstallerMsi* msi)
{
    if (!target || !config || !msi)
        return false;
    m_abort = false;
    m_target = target;
    m_config = config;
    m_msi = msi;
    const qsizetype hyphen = languageName.lastIndexOf(u'-');
    if (hyphen >= 0)
        languageName[hyphen] = u'_';
    m_languageName = languageName;
    WebUpdateRecord record;
    if (!config->GetWebUpdate(record) || !record.enabled)
        return false;
    m_timeout = record.timeout;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    return true;
}

bool CWebUpdateDownloader::Check()
{
    if (!m_config || !m_target || !m_thread.joinable())
        return false;
    m_abort = false;
    {
        std::lock_guard guard(m_mutex);
        m_jobs.push_back({Job::Check, {}});
    }
    m_wake.notify_all();
    return true;
}

bool CWebUpdateDownloader::Download(const QString& targetFolder)
{
    if (!m_config || !m_target || !m_thread.joinable() || targetFolder.isEmpty() || m_downloading)
        return false;
    m_total = m_received = m_sinceTick = 0;
    m_remaining = 0;
    m_abort = false;
    m_downloading = true;
    startTimer();
    {
        std::lock_guard guard(m_mutex);
        m_jobs.push_back({Job::Download, targetFolder});
    }
    m_wake.notify_all();
    return true;
}

void CWebUpdateDownloader::Abort()
{
    m_abort = true;
}

void CWebUpdateDownloader::post(WindowMessage message)
{
    if (m_target)
        m_target->PostMessage(std::move(message));
}

void CWebUpdateDownloader::run()
{
    for (;;) {
        std::pair<Job, QString> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        if (job.first == Job::Check)
            runCheck();
        else
            runDownload(job.second);
    }
}

void CWebUpdateDownloader::runCheck()
{
    int result = kCheckNotPossible;
    WebUpdateRecord record;
    PackageRecord* main = nullptr;
    if (m_config->GetWebUpdate(record) && record.enabled
        && m_config->GetPackage(m_config->GetMainPackageIndex(), main)) {
        download::Options options;
        options.abort = &m_abort;
        if (m_timeout > 0)
            options.timeout = std::chrono::milliseconds(m_timeout);
        const QUrl url(joinUrl(record.server, record.fileName, true).left(260));
        const platform::Result<QByteArray, download::Error> description =
            download::fetch(url, options);
        UpdateRecord update;
        if (description && m_config->ParseUpdateDescription(*description, m_languageName, update)) {
            result = CompareVersions(update.version, main->version) > 0 ? kNewerVersion
                                                                        : kNoNewerVersion;
            if (result == kNewerVersion)
                m_update = update;
        }
    }
    WindowMessage message;
    message.id = IWM_WEBCHECK_RESULT;
    message.lParam = result;
    if (result == kNewerVersion)
        message.update = std::make_shared<UpdateRecord>(m_update);
    post(message);
}

bool CWebUpdateDownloader::EstimateTimeLeft(std::int64_t total, std::int64_t received,
                                            std::int64_t sinceTick, std::int64_t& remaining,
                                            TimeLeft& out)
{
    constexpr std::int64_t kTickSeconds = 3;
    if (remaining == 0 && total > 0 && received > 0) {
        remaining = total * kTickSeconds / received;
    } else if (sinceTick > 0) {
        const std::int64_t whole = total * kTickSeconds / sinceTick;
        if (whole > 0 && total > 0)
            remaining = std::int64_t((1.0 - double(received) / double(total)) * double(whole));
    }
    if (remaining <= 0)
        return false;
    out = {int(remaining / 3600), int(remaining % 3600 / 60), int(remaining % 60)};
    return true;
}

void CWebUpdateDownloader::startTimer()
{
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(kTickInterval);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
            if (m_downloading)
                tick();
            else
                m_timer->stop();
        });
    }
    m_timer->start();
}

void CWebUpdateDownloader::tick()
{
    TimeLeft left;
    const std::int64_t sinceTick = m_sinceTick.exchange(0);
    if (EstimateTimeLeft(m_total, m_received, sinceTick, m_remaining, left)) {
        WindowMessage message;
        message.id = IWM_DOWNLOAD_TIMELEFT;
        message.timeLeft = left;
        post(message);
    }
}

void CWebUpdateDownloader::runDownload(const QString& folder)
{
    WindowMessage message;
    const UpdateRecord update = m_update;
    if (update.server.isEmpty() || update.fileName.isEmpty()
        || (update.localised && update.extension.isEmpty())) {
        message.id = IWM_DOWNLOAD_FAILED;
        message.wParam = kDownloadBadRecord;
        m_downloading = false;
        post(message);
        return;
    }
    CInstallerPayload::CreateFolder(folder);
    download::Options options;
    options.abort = &m_abort;
    options.progress = [&](qint64 received, qint64 total) {
        m_sinceTick += received - m_received;
        m_received = received;
        m_total = std::max<qint64>(total, 0);
        WindowMessage progress;
        progress.id = IWM_DOWNLOAD_PROGRESS;
        progress.wParam = std::uintptr_t(m_total.load());
        progress.lParam = std::intptr_t(received);
        post(progress);
    };
    const QUrl url(joinUrl(update.server, update.fileName, false).left(499));
    // The file runs only when it came whole over https and its digest is the description's.
    const platform::Result<QString, download::Error> file =
        download::fetchProgram(url, folder, update.fileName, update.sha256.toLatin1(), options);
    if (file && QFileInfo(*file).size() <= kSmallestInstaller) { // an error page, not an installer
        QFile::remove(*file);
        message.id = IWM_DOWNLOAD_FAILED;
        message.wParam = kDownloadNetwork;
    } else if (file) {
        message.id = IWM_DOWNLOAD_DONE;
        message.text = *file;
    } else if (file.error() == download::Error::Cancelled) {
        message.id = IWM_DOWNLOAD_CANCELLED;
    } else {
        message.id = IWM_DOWNLOAD_FAILED;
        message.wParam = failureOf(file.error());
    }
    // From here a tick of the timer stops it instead of estimating.
    m_downloading = false;
    post(message);
}

} // namespace installer
