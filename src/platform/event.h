#pragma once

#include "platform/export.h"
#include "platform/timeout.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class QString;

namespace platform {

struct EventState;

enum class Reset {
    /// Stays set until reset, and wakes every waiter, even when it is reset again at once.
    Manual,
    /// Lets one waiter through, which resets it.
    Automatic,
};

/// A flag that threads wait for. Waiting costs no processor time.
class KAVREL_EXPORT Event
{
public:
    explicit Event(Reset reset = Reset::Manual);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    bool isSet() const;

    /// Resets unless set() was called since generation() answered `seen`, so that a signal that
    /// comes between looking and resetting is kept. False when it was, and nothing changed.
    bool resetUnlessSetSince(std::uint32_t seen);

    /// False when the time ran out or `stop` was requested.
    bool wait(Timeout timeout = kForever, std::stop_token stop = {});

    /// The index of the first of `events` that is set; none after the time or on `stop`.
    static std::optional<std::size_t> waitForAny(const std::vector<Event*>& events,
                                                 Timeout timeout = kForever,
                                                 std::stop_token stop = {});

    /// Counts the calls of set(), and wraps. As cheap as reading an atomic.
    std::uint32_t generation() const;

    /// Waits until the generation is no longer `seen`, so that no set() between two waits is lost.
    bool waitForNewGeneration(std::uint32_t seen, Timeout timeout = kForever,
                              std::stop_token stop = {}) const;

    /// The same for several events: the index of the first of `events` whose generation is no
    /// longer its `seen` one; none after the time or on `stop`.
    static std::optional<std::size_t>
    waitForAnyNewGeneration(const std::vector<const Event*>& events,
                            const std::vector<std::uint32_t>& seen, Timeout timeout = kForever,
                            std::stop_token stop = {});

protected:
    Event(Reset reset, std::shared_ptr<EventState> state);

private:
    bool take(std::uint32_t generationAtStart);
    /// Sleeps on the bell that the events ring for those who wait for several, until `find`
    /// answers an index.
    static std::optional<std::size_t>
    waitInGroup(const std::vector<const Event*>& events, Timeout timeout, std::stop_token stop,
                const std::function<std::optional<std::size_t>()>& find);

    Reset m_reset;
    std::shared_ptr<EventState> m_state;
};

/// An event that all of the user's processes share by its name. It starts unset when no other
/// object of that name exists.
class KAVREL_EXPORT NamedEvent : public Event
{
public:
    explicit NamedEvent(const QString& name, Reset reset = Reset::Manual);

    /// The event of that name that another object holds. None when there is no such event; then
    /// nothing is made.
    static std::unique_ptr<NamedEvent> open(const QString& name, Reset reset = Reset::Manual);

private:
    NamedEvent(Reset reset, std::shared_ptr<EventState> state);
};

} // namespace platform
