/*
 * Passes events from posting threads to one waiting reader, with the mutex guarding each access to
 * the deque.
 */
#include "mediagraph/eventqueue.h"

namespace mediagraph {

void EventQueue::post(Event event)
{
    const std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
    m_posted.notify_one();
}

void EventQueue::withdraw(EventCode code)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_events, [code](const Event& event) { return event.code == code; });
}

std::optional<Event> EventQueue::GetEvent(std::chrono::milliseconds timeout, std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    if (!m_posted.wait_for(lock, stop, timeout, [this] { return !m_events.empty(); }))
        return std::nullopt;
    // Reached even after a stop request or a zero timeout if an event is already queued, since the
    // wait returns the predicate's result.
    Event event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

} // namespace mediagraph
