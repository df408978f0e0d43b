#pragma once

#include <QThread>

#include <atomic>
#include <mutex>

namespace harvane {

/// Checks on a thread of its own that a download address of the maker still delivers a file of
/// at least 1000 bytes. A smaller file of a whole answer means that the application is no longer
/// offered: that is kept in the suite's machine settings, and later checks of it fail at once.
class CLinkChecker : public QThread
{
    Q_OBJECT

public:
    CLinkChecker() = default;
    /// Waits for a check that still runs: it gives up at its next step.
    ~CLinkChecker() override;

    /// False, changing nothing, while a check runs.
    bool checkURL(const QString& address, const QString& tag);

    /// The address checked last, after the alternative link of the settings.
    QString address() const;
    bool networkPresent() const { return m_networkPresent; }
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

signals:
    void sigFinishedCheckingLink(bool linkIsValid);

protected:
    void run() override;

private:
    /// The length the server gives for the file, or -1 when it gave none or no whole answer.
    qint64 contentLength(const QString& userAgent);
    void reportFailure();

    mutable std::mutex m_mutex;
    QString m_address;
    QString m_tag;
    std::atomic_bool m_busy = false;
    std::atomic_bool m_abort = false;
    std::atomic_bool m_networkPresent = false;
};

} // namespace harvane
