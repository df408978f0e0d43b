#pragma once

#include "phone/api/common.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace virtualphone {

/// The listeners of one handle; `Listener` is a pointer to an interface or to a function.
/// No lock is held while one runs. Removing one waits until it has returned on other threads.
template<typename Listener>
class ListenerList
{
public:
    /// Carries out the action of a registering function.
    phone::Code apply(std::uint32_t action, Listener listener)
    {
        switch (action) {
        case phone::kRegister:
            return add(listener);
        case phone::kUnregister:
            remove(listener);
            return phone::SARV_OK;
        case phone::kProbeNotifications:
            return phone::SARV_OK;
        default:
            return phone::ESARV_INVALID_PARAMETER;
        }
    }

    void clear() { remove(nullptr); }

    bool isEmpty() const
    {
        const std::lock_guard lock(m_mutex);
        return m_listeners.empty();
    }

    /// Calls `call(listener)` for each one that is still registered when its turn comes.
    template<typename Call>
    void notify(Call call)
    {
        std::unique_lock lock(m_mutex);
        for (const Listener listener : std::vector(m_listeners)) {
            if (!contains(listener))
                continue;
            const auto running =
                m_running.insert(m_running.end(), {listener, std::this_thread::get_id()});
            lock.unlock();
            call(listener);
            lock.lock();
            m_running.erase(running);
            m_returned.notify_all();
        }
    }

private:
    struct Running
    {
        Listener listener;
        std::thread::id thread;
    };

    bool contains(Listener listener) const
    {
        return std::ranges::find(m_listeners, listener) != m_listeners.end();
    }

    phone::Code add(Listener listener)
    {
        if (!listener)
            return phone::ESARV_INVALID_POINTER;
        const std::lock_guard lock(m_mutex);
        if (contains(listener))
            return phone::ESARV_ALREADY_REGISTERED;
        m_listeners.push_back(listener);
        return phone::SARV_OK;
    }

    /// Null stands for all.
    void remove(Listener listener)
    {
        const auto isMeant = [listener](Listener other) { return !listener || other == listener; };
        std::unique_lock lock(m_mutex);
        std::erase_if(m_listeners, isMeant);
        m_returned.wait(lock, [&] {
            return std::ranges::none_of(m_running, [&](const Running& running) {
                return isMeant(running.listener) && running.thread != std::this_thread::get_id();
            });
        });
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<Listener> m_listeners;
    std::list<Running> m_running;
};

} // namespace virtualphone
