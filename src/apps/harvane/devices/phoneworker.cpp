#include "harvane/devices/phoneworker.h"

#include "phone/apiscope.h"
#include "platform/abandonedthread.h"

namespace harvane {
namespace {

/// How long the worker's end waits for a running job.
constexpr int kEndWait = 200;

} // namespace

PhoneWorker::PhoneWorker()
{
    setObjectName("PhoneWorker");
    start();
}

PhoneWorker::~PhoneWorker() = default;

void PhoneWorker::post(std::function<void()> job)
{
    QMutexLocker locker(&m_mutex);
    if (m_stopping)
        return;
    m_jobs.push_back(std::move(job));
    m_jobsWaiting.wakeOne();
}

void PhoneWorker::finish(PhoneWorker* worker)
{
    {
        QMutexLocker locker(&worker->m_mutex);
        worker->m_stopping = true;
        worker->m_jobs.clear();
        worker->m_jobsWaiting.wakeAll();
    }
    if (worker->wait(kEndWait))
        delete worker;
    else
        platform::abandonThread(worker);
}

std::function<void()> PhoneWorker::nextJob()
{
    QMutexLocker locker(&m_mutex);
    while (m_jobs.empty() && !m_stopping)
        m_jobsWaiting.wait(&m_mutex);
    if (m_stopping)
        return {};
    std::function<void()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    return job;
}

void PhoneWorker::run()
{
    const phone::ApiScope devices(phone::Api::Devices);
    while (const std::function<void()> job = nextJob())
        job();
}

} // namespace harvane
