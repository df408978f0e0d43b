#pragma once

#include "mediagraph/status.h"
#include "platform/export.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stop_token>

namespace mediagraph {

/// The stream time of a graph, counted from the position that it last sought to.
///
/// The clock ticks only while the graph runs and every renderer has something to present, so sound
/// and picture set off together however long a decoder needs for its first frame.
class KAVREL_EXPORT ReferenceClock
{
public:
    Time GetTime() const;

    /// Waits until the clock ticks and has reached `time`. False when `stop` ends the wait.
    bool waitUntil(Time time, std::stop_token stop) const;

    void setRunning(bool running);
    void rewind();

    /// Holds the clock until `renderer` is ready.
    void expect(const void* renderer);
    void markReady(const void* renderer);

    /// Moves a ticking clock, so that it follows the sound device.
    void adjust(Time offset);

private:
    bool isTicking() const { return m_running && m_expected.empty(); }
    Time currentTime() const;
    template<typename Change>
    void change(Change apply);

    mutable std::mutex m_mutex;
    mutable std::condition_variable_any m_changed;
    std::uint64_t m_revision = 0;
    bool m_running = false;
    std::set<const void*> m_expected;
    Time m_timeAtChange = 0;
    std::chrono::steady_clock::time_point m_changedAt;
};

} // namespace mediagraph
