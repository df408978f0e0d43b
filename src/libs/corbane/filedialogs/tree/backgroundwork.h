#pragma once

#include "platform/export.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>

class CHelperThread;
class QEventLoop;

namespace corbane {

/// Keeps everything that may be slow or hang off the GUI thread.
///
/// Each job has a thread of its own, which is abandoned when the job is cancelled. A job's `work`
/// must therefore own all that it uses. Results arrive on the GUI thread, but never during a wait
/// for another job, so whoever waits finds the world as it was.
class KAVREL_EXPORT BackgroundWork : public QObject
{
    Q_OBJECT

public:
    /// 0 is no job.
    using Job = quint64;

    BackgroundWork();
    ~BackgroundWork() override;

    /// Runs `work(std::stop_token)`, and later hands its result to `done`.
    template<typename Work, typename Done>
    Job start(Work work, Done done)
    {
        using Result = std::invoke_result_t<Work, std::stop_token>;
        const auto result = std::make_shared<std::optional<Result>>();
        return launch(
            [work = std::move(work), result](std::stop_token stop) { result->emplace(work(stop)); },
            [done = std::move(done), result] { done(std::move(**result)); });
    }

    /// The result of `work(std::stop_token)`; nothing when interrupted. See `waitFor`.
    template<typename Work, typename Result = std::invoke_result_t<Work, std::stop_token>>
    std::optional<Result> await(Work work)
    {
        if (m_interrupted)
            return std::nullopt;
        std::optional<Result> answer;
        const Job job =
            start(std::move(work), [&answer](Result result) { answer = std::move(result); });
        if (!waitFor(job))
            cancel(job);
        return answer;
    }

    /// Returns when the job's result has been delivered, or with false when interrupted. Windows
    /// stay alive meanwhile but take no input, except that Escape or closing one interrupts.
    bool waitFor(Job job);
    /// Names the widgets that the mouse may still use during a wait, such as a Cancel button.
    void setUsableWhileWaiting(std::function<bool(const QWidget&)> isUsable);

    /// Ends the present wait, and makes further ones fail at once, until `resume`.
    void interrupt();
    void resume() { m_interrupted = false; }
    bool isInterrupted() const { return m_interrupted; }

    bool isPending(Job job) const { return m_jobs.contains(job); }
    /// The job's result is dropped.
    void cancel(Job job);
    void cancelAll();

    /// Runs `task` now, or when the present wait is over. Tasks keep their order.
    void whenIdle(std::function<void()> task);

signals:
    /// The user has given up a wait.
    void interruptedByUser();

private:
    struct Entry
    {
        CHelperThread* thread;
        std::function<void()> done;
        bool finished = false;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

    Job launch(std::function<void(std::stop_token)> work, std::function<void()> done);
    void onFinished(Job job);
    void deliver(Job job);
    void runPostponed();

    std::map<Job, Entry> m_jobs;
    /// Also those of cancelled jobs that still run.
    QList<CHelperThread*> m_threads;
    QList<std::function<void()>> m_postponed;
    std::function<bool(const QWidget&)> m_isUsable;
    Job m_lastJob = 0;
    Job m_awaitedJob = 0;
    QEventLoop* m_waitLoop = nullptr;
    bool m_interrupted = false;
};

} // namespace corbane
