#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tamlin {

class IComponent;

/// A named thread whose log lines and callbacks belong to one unit. It can be started again.
class EngineThread
{
public:
    enum class Priority { Normal, BelowNormal };

    /// `entry` must not throw.
    EngineThread(std::u16string name, IComponent* component, std::function<void()> entry,
                 Priority priority = Priority::Normal);
    /// Waits for the thread's end.
    ~EngineThread();

    /// Waits for the end of an earlier run first.
    void start();
    /// Returns at once when the thread is not started.
    void join();

    /// Asks the thread to give up: its next throwIfCancelled() throws.
    void cancel() { m_cancelled = true; }
    /// Whether the calling thread is an engine thread that was cancelled.
    static bool isCancelled();
    /// Throws TimeoutException when isCancelled().
    static void throwIfCancelled();

private:
    void run();

    std::u16string m_name;
    IComponent* m_component;
    std::function<void()> m_entry;
    Priority m_priority;
    std::atomic<bool> m_cancelled = false;
    std::thread m_thread;
};

} // namespace tamlin
