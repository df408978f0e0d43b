#include "tamlin/base/callbackdispatcher.h"

#include <cstdio>

namespace tamlin {
namespace {

constexpr std::size_t kMostPendingCallbacks = 3000;

thread_local bool onCallbackThread = false;

} // namespace

CallbackDispatcher::CallbackDispatcher()
    : m_thread(
        u"CBThr", nullptr, [this] { run(); }, EngineThread::Priority::BelowNormal)
{}

void CallbackDispatcher::start()
{
    const std::lock_guard lock(m_mutex);
    if (m_running)
        return;
    m_thread.start();
    m_running = true;
}

void CallbackDispatcher::stop()
{
    // It cannot wait for itself, so it stays for the next unit.
    if (isCallbackThread())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CallbackDispatcher::admit(IComponent* component)
{
    const std::lock_guard lock(m_mutex);
    m_admitted.insert(component);
}

void CallbackDispatcher::dismiss(IComponent* component)
{
    std::unique_lock lock(m_mutex);
    m_admitted.erase(component);
    for (CallbackEntry& entry : m_pending) {
        if (entry.component == component)
            entry.component = nullptr;
    }
    if (!isCallbackThread())
        m_delivered.wait(lock, [&] { return m_beingCalled != component; });
}

void CallbackDispatcher::post(CallbackEntry entry)
{
    const std::lock_guard lock(m_mutex);
    if (!m_admitted.contains(entry.component))
        return;
    if (m_pending.size() >= kMostPendingCallbacks) {
        std::fputs("Callback buffer full!!! \r\n", stderr);
        return;
    }
    m_pending.push_back(std::move(entry));
    ++m_postedCount;
    m_wake.notify_one();
}

void CallbackDispatcher::flush()
{
    if (isCallbackThread())
        return;
    std::unique_lock lock(m_mutex);
    const std::uint64_t wanted = m_postedCount;
    m_delivered.wait(lock, [&] { return m_deliveredCount >= wanted; });
}

bool CallbackDispatcher::isCallbackThread()
{
    return onCallbackThread;
}

void CallbackDispatcher::run()
{
    onCallbackThread = true;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_pending.empty() || !m_running; });
        if (m_pending.empty())
            return;
        const CallbackEntry entry = std::move(m_pending.front());
        m_pending.pop_front();

        if (entry.component) {
            m_beingCalled = entry.component;
            lock.unlock();
            entry.component->deliver(entry);
            lock.lock();
            m_beingCalled = nullptr;
        }
        ++m_deliveredCount;
        m_delivered.notify_all();
    }
}

} // namespace tamlin
