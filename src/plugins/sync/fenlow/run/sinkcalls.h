#pragma once

#include <chrono>
#include <functional>
#include <vector>

class QObject;

namespace fenlow {

/// Calls of a progress sink whose answers nobody waits for, gathered and made together on the
/// sink's thread. A run announces each file that it copies with a log entry, a stage text and a
/// progress value: made one by one, each of them waits for the sink's thread to wake, which on a
/// busy machine costs more than the copy. Gathered, they reach the sink in their order, at the
/// latest a tenth of a second after the first of them, and at once when their owner delivers them.
class CSinkCalls
{
public:
    /// With no thread, each call is made at once on the calling thread.
    explicit CSinkCalls(const QObject* sinkThread);
    ~CSinkCalls();

    CSinkCalls(const CSinkCalls&) = delete;
    CSinkCalls& operator=(const CSinkCalls&) = delete;

    /// Made now when the last delivery is a tenth of a second old, else with the next delivery.
    void add(std::function<void()> call);
    /// Makes every call gathered, on the sink's thread, and waits for them. Calls that find the
    /// sink's thread ended are dropped, as a call through the marshalled sink would be.
    void deliver();

private:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kLongestDelay{100};

    const QObject* m_sinkThread;
    std::vector<std::function<void()>> m_calls;
    Clock::time_point m_lastDelivery = Clock::now();
};

} // namespace fenlow
