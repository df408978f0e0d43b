/*
 * Each look by the watcher's thread hands the link's state to one function or, once the link is
 * lost, tells the other a single time; the callback holds the shared part and never the StateWatch
 * itself.
 */
#include "virtualphone/abapi/statewatch.h"

namespace virtualphone {

struct StateWatch::Shared
{
    std::shared_ptr<PhoneLink> link;
    OnState onState;
    OnLost onLost;
    bool lostTold = false; ///< The watcher thread's alone.

    void look()
    {
        const PhoneLink::State state = link->state();
        if (!link->isLost()) {
            onState(*state);
        } else if (!lostTold) {
            lostTold = true;
            onLost();
        }
    }
};

StateWatch::StateWatch(std::shared_ptr<PhoneLink> link, OnState onState, OnLost onLost)
    : m_shared(
        std::make_shared<Shared>(Shared{std::move(link), std::move(onState), std::move(onLost)}))
{}

StateWatch::~StateWatch()
{
    stop();
}

void StateWatch::start()
{
    const std::lock_guard lock(m_mutex);
    if (!m_watcher)
        m_watcher = std::make_unique<ChangeWatcher>([shared = m_shared] { shared->look(); });
}

void StateWatch::stop()
{
    // Declared outside the lock, so the watcher is destroyed after the mutex is free and start()
    // is not blocked meanwhile.
    std::unique_ptr<ChangeWatcher> watcher;
    {
        const std::lock_guard lock(m_mutex);
        watcher = std::move(m_watcher);
    }
}

} // namespace virtualphone
