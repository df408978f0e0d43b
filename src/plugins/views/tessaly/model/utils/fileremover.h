#pragma once

#include <QMutex>
#include <QStringList>
#include <QThread>

/// Deletes temporary files, trying again every two seconds those still in use.
class CFileRemover : public QThread
{
    Q_OBJECT

public:
    static constexpr int kRetryIntervalMs = 2000;

    CFileRemover() = default;
    ~CFileRemover() override;

    /// Deletes the file now, or later when it is still in use.
    void RemoveFile(const QString& path);
    /// Ends the retries, and waits for the pass that runs. Files still pending stay.
    void Stop();

protected:
    void run() override;

private:
    QStringList DeleteAll(const QStringList& paths);

    QMutex m_mutex;
    QStringList m_pending;
    bool m_stop = false;
};
