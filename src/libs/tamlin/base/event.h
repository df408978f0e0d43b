#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tamlin {

/// A signal between threads that resets itself when it has released one waiter.
class Event
{
public:
    void set();
    void reset();
    void wait();
    /// False when the time ran out.
    bool waitFor(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_isSet = false;
};

} // namespace tamlin
