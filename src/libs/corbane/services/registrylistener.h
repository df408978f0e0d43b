#pragma once

#include <QThread>

#include <atomic>
#include <stop_token>

/// A thread that reports changes of the values of one of the user's registry keys, made by any
/// process. It creates the key when it is missing, and ends at once when that fails.
class CRegistryListener : public QThread
{
    Q_OBJECT

public:
    explicit CRegistryListener(const QString& keyPath);
    /// Ends the thread without waiting for a change.
    ~CRegistryListener() override;

signals:
    /// Emitted on the listener's thread. Changes in subkeys do not count.
    void Sig_ValueChanged();

public slots:
    /// The thread ends after it has reported the next change; it can then be started again.
    void StopListening();

protected:
    void run() override;

private:
    const QString m_keyPath;
    std::atomic<bool> m_stopRequested = false;
    std::stop_source m_destruction;
};
