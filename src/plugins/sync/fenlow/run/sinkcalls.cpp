/*
 * Queues calls for a progress sink and makes them in batches, so that the working thread waits
 * once per batch; `add` checks the delay, `deliver` empties the queue, and the destructor delivers
 * what is left.
 */
#include "sinkcalls.h"

#include "platform/threads/callonthread.h"

namespace fenlow {

CSinkCalls::CSinkCalls(const QObject* sinkThread)
    : m_sinkThread(sinkThread)
{}

CSinkCalls::~CSinkCalls()
{
    deliver();
}

void CSinkCalls::add(std::function<void()> call)
{
    m_calls.push_back(std::move(call));
    if (!m_sinkThread || Clock::now() - m_lastDelivery >= kLongestDelay)
        deliver();
}

void CSinkCalls::deliver()
{
    m_lastDelivery = Clock::now();
    if (m_calls.empty())
        return;
    // Taken out before any call runs, so a call that adds another starts a new batch.
    const std::vector<std::function<void()>> calls = std::move(m_calls);
    m_calls.clear();
    const auto makeAll = [&calls] {
        for (const std::function<void()>& call : calls)
            call();
    };
    if (m_sinkThread)
        platform::callOnThread(m_sinkThread, makeAll);
    else
        makeAll();
}

} // namespace fenlow
