#pragma once

#include <QStringList>
#include <QThread>

#include <atomic>

namespace harvane {

/// Starts one program and waits for its end on a thread of its own.
class ProcessLauncher : public QThread
{
    Q_OBJECT

public:
    /// The exit code reported for a program that could not be started, or that crashed.
    static constexpr int kNotStarted = -1;
    static constexpr int kCrashed = -2;

    ProcessLauncher(const QString& program, const QStringList& arguments, int number);

    /// Stops waiting: the program runs on, and its end is not reported.
    void stopWaiting() { m_stop = true; }

signals:
    void Sig_processTerminated(int idx, int err);

protected:
    void run() override;

private:
    QString m_program;
    QStringList m_arguments;
    int m_number;
    std::atomic_bool m_stop = false;
};

} // namespace harvane
