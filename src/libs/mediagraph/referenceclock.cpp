#include "mediagraph/referenceclock.h"

#include <algorithm>

namespace mediagraph {
namespace {

using Ticks = std::chrono::duration<Time, std::ratio<1, kSecond>>;

/// Keeps the deadline of a wait for an absurd time stamp within range.
constexpr Time kLongestWait = 60 * kSecond;

} // namespace

template<typename Change>
void ReferenceClock::change(Change apply)
{
    const std::lock_guard lock(m_mutex);
    m_timeAtChange = currentTime();
    m_changedAt = std::chrono::steady_clock::now();
    apply();
    ++m_revision;
    m_changed.notify_all();
}

Time ReferenceClock::GetTime() const
{
    const std::lock_guard lock(m_mutex);
    return currentTime();
}

bool ReferenceClock::waitUntil(Time time, std::stop_token stop) const
{
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        const Time remaining = isTicking() ? time - currentTime() : kLongestWait;
        if (remaining <= 0)
            return true;
        const auto hasChanged = [this, seen = m_revision] { return m_revision != seen; };
        m_changed.wait_for(lock, stop, Ticks(std::min(remaining, kLongestWait)), hasChanged);
    }
    return false;
}

void ReferenceClock::setRunning(bool running)
{
    change([&] { m_running = running; });
}

void ReferenceClock::rewind()
{
    change([&] { m_timeAtChange = 0; });
}

void ReferenceClock::expect(const void* renderer)
{
    change([&] { m_expected.insert(renderer); });
}

void ReferenceClock::markReady(const void* renderer)
{
    change([&] { m_expected.erase(renderer); });
}

void ReferenceClock::adjust(Time offset)
{
    change([&] {
        if (isTicking())
            m_timeAtChange += offset;
    });
}

Time ReferenceClock::currentTime() const
{
    if (!isTicking())
        return m_timeAtChange;
    const auto elapsed = std::chrono::steady_clock::now() - m_changedAt;
    return m_timeAtChange + std::chrono::duration_cast<Ticks>(elapsed).count();
}

} // namespace mediagraph
