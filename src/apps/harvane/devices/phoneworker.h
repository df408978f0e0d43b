#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <functional>

namespace harvane {

/// A thread that asks the phones for the GUI: it runs the jobs given to it one after the other,
/// in the order given, each holding the device-management family.
class PhoneWorker : public QThread
{
    Q_OBJECT

public:
    PhoneWorker();
    ~PhoneWorker() override;

    void post(std::function<void()> job);

    /// Takes no more jobs and drops those not begun. A job that is still running, waiting for a
    /// slow phone, is left to end by itself, and the worker with it; the worker is gone
    /// afterwards in either case.
    static void finish(PhoneWorker* worker);

protected:
    void run() override;

private:
    std::function<void()> nextJob();

    QMutex m_mutex;
    QWaitCondition m_jobsWaiting;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
};

} // namespace harvane
