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
/// must therefore own all that it uses. Results arrive on the GUI thread, from the event loop.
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

    /// The result of `work(std::stop_token)`, for a caller whose own caller needs an answer at
    /// once; nothing when the user gives up. See `waitFor`.
    template<typename Work, typename Result = std::invoke_result_t<Work, std::stop_token>>
    std::optional<Result> await(Work work)
    {
        std::optional<Result> answer;
        const Job job =
            start(std::move(work), [&answer](Result result) { answer = std::move(result); });
        if (!waitFor(job))
            cancel(job);
        return answer;
    }

    bool isPending(Job job) const { return m_jobs.contains(job); }
    /// The job's result is dropped.
    void cancel(Job job);
    void cancelAll();

private:
    struct Entry
    {
        CHelperThread* thread;
        std::function<void()> done;
        bool finished = false;
    };

    /// Returns when the job's result has been delivered, or with false when the user gives up.
    /// Windows stay alive meanwhile but take no input, except that Escape or closing one gives up;
    /// other jobs' results wait until it returns.
    bool waitFor(Job job);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void giveUp();

    Job launch(std::function<void(std::stop_token)> work, std::function<void()> done);
    void onFinished(Job job);
    void deliver(Job job);
    void deliverPostponed();

    std::map<Job, Entry> m_jobs;
    /// Also those of cancelled jobs that still run.
    QList<CHelperThread*> m_threads;
    QList<Job> m_postponed;
    Job m_lastJob = 0;
    Job m_awaitedJob = 0;
    QEventLoop* m_waitLoop = nullptr;
};

} // namespace corbane
