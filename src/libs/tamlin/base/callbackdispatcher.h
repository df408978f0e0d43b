#pragma once

#include "tamlin/base/enginethread.h"
#include "tamlin/base/icomponent.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

namespace tamlin {

/// Delivers callbacks in the order they were posted, on a thread of its own.
class CallbackDispatcher
{
public:
    CallbackDispatcher();

    void start();
    void stop();

    /// Only callbacks for admitted components are queued.
    void admit(IComponent* component);
    /// When this returns, the component is not being called and never will be again.
    void dismiss(IComponent* component);

    void post(CallbackEntry entry);
    /// Waits for all that was posted so far, except on the callback thread itself.
    void flush();

    static bool isCallbackThread();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_delivered;
    std::deque<CallbackEntry> m_pending;
    std::set<IComponent*> m_admitted;
    IComponent* m_beingCalled = nullptr;
    std::uint64_t m_postedCount = 0;
    std::uint64_t m_deliveredCount = 0;
    bool m_running = false;
    EngineThread m_thread;
};

} // namespace tamlin
