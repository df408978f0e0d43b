#pragma once

#include <QThread>

#include <atomic>

namespace harvane {

/// Fetches one document of the maker's web server into a local file, by the suite's rule for
/// what comes from a server: https with its certificate checked, a whole 2xx answer. The file is
/// written whole or not at all. Runs on its own thread, or on the caller's through `download`.
class GeneralDownloadThread : public QThread
{
    Q_OBJECT

public:
    GeneralDownloadThread(const QString& url, const QString& localPath, QObject* parent = nullptr);
    ~GeneralDownloadThread() override;

    /// The transfer; callers look at the file to learn how it went.
    void download();

    /// Asks a running transfer to stop.
    void cancel();

protected:
    void run() override;

private:
    QString m_url;
    QString m_localPath;
    std::atomic_bool m_cancelled = false;
};

} // namespace harvane
