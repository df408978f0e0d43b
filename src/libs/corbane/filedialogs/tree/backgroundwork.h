#pragma once

#include "platform/export.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>

class CHelperThread;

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

    bool isPending(Job job) const { return m_jobs.contains(job); }
    /// The job's result is dropped.
    void cancel(Job job);
    void cancelAll();

private:
    struct Entry
    {
        CHelperThread* thread;
        std::function<void()> done;
    };

    Job launch(std::function<void(std::stop_token)> work, std::function<void()> done);
    void deliver(Job job);

    std::map<Job, Entry> m_jobs;
    /// Also those of cancelled jobs that still run.
    QList<CHelperThread*> m_threads;
    Job m_lastJob = 0;
};

} // namespace corbane
