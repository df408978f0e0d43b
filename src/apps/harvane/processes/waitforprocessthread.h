#pragma once

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace harvane {

/// Waits until no process of a program runs any more, such as the installer that the web update
/// started, and then says so. Ends early, with the same signals, when it is destroyed.
class WaitForProcessThread : public QThread
{
    Q_OBJECT

public:
    WaitForProcessThread(QObject* parent, const QString& processName);
    ~WaitForProcessThread() override;

    /// Whether a process of the program runs, by its name as the launcher writes it
    /// ("msiexec.exe") in any letter case.
    bool isProcessRunning() const;

    /// How long the program is given to appear, and how often it is looked for.
    static void setTimes(std::chrono::milliseconds firstLook, std::chrono::milliseconds interval);

signals:
    void Sig_processEnded();
    void Sig_installDone();

protected:
    void run() override;

private:
    /// False when the watch was stopped meanwhile.
    bool pause(std::chrono::milliseconds time);

    QString m_processName;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopRequested = false;
};

} // namespace harvane
