#include "corbane/filedialogs/tree/backgroundwork.h"

#include "corbane/filedialogs/tree/helperthread.h"
#include "platform/abandonedthread.h"

namespace corbane {

namespace {

/// How long stopped threads get to end before they are left to themselves.
constexpr std::chrono::milliseconds kGracePeriod{300};

} // namespace

BackgroundWork::BackgroundWork() = default;

BackgroundWork::~BackgroundWork()
{
    cancelAll();
    const QDeadlineTimer deadline(kGracePeriod);
    for (CHelperThread* thread : std::as_const(m_threads)) {
        if (thread->wait(deadline))
            delete thread;
        else
            platform::abandonThread(thread);
    }
}

void BackgroundWork::cancel(Job job)
{
    const auto entry = m_jobs.extract(job);
    if (!entry)
        return;
    entry.mapped().thread->stop();
}

void BackgroundWork::cancelAll()
{
    while (!m_jobs.empty())
        cancel(m_jobs.begin()->first);
}

BackgroundWork::Job BackgroundWork::launch(std::function<void(std::stop_token)> work,
                                           std::function<void()> done)
{
    const Job job = ++m_lastJob;
    auto* const thread = new CHelperThread(std::move(work));
    m_threads.append(thread);
    m_jobs.emplace(job, Entry{thread, std::move(done)});
    connect(thread, &QThread::finished, this, [this, thread, job] {
        m_threads.removeOne(thread);
        thread->wait();
        delete thread;
        deliver(job);
    });
    thread->start();
    return job;
}

void BackgroundWork::deliver(Job job)
{
    if (const auto entry = m_jobs.extract(job))
        entry.mapped().done();
}

} // namespace corbane
