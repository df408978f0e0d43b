#pragma once

#include "virtualphone/core/changes.h"
#include "virtualphone/core/phonelink.h"

#include <functional>
#include <memory>

namespace virtualphone {

/// Hands each new state of a phone to a function, on a thread of its own, and tells once that the
/// phone was lost. Runs from start() until stop() or its destruction.
class StateWatch
{
public:
    using OnState = std::function<void(const PhoneState& state)>;
    using OnLost = std::function<void()>;

    StateWatch(std::shared_ptr<PhoneLink> link, OnState onState, OnLost onLost);
    ~StateWatch();
    Q_DISABLE_COPY_MOVE(StateWatch)

    void start();
    /// Waits for a call under way on another thread.
    void stop();

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    std::mutex m_mutex;
    std::unique_ptr<ChangeWatcher> m_watcher;
};

} // namespace virtualphone
