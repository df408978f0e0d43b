/*
 * Ties an observer to a set for as long as both exist: attaching registers it and keeps a weak
 * pointer, so detaching skips a set that has gone.
 */
#include "tamlin/parameters/parameterobserver.h"

#include "tamlin/parameters/parameterset.h"

namespace tamlin {

void Observation::attach(IParameterObserver* observer, ParameterSet* set, KEY key)
{
    const auto guard = ParameterSet::lock();
    const bool unchanged = set == this->set() && observer == m_observer && key == m_key;
    if (!unchanged)
        detach();
    if (!set)
        return;
    set->attachObserver(observer, key);
    m_observer = observer;
    m_set = set->m_lifetime;
    m_key = key;
}

void Observation::detach()
{
    const auto guard = ParameterSet::lock();
    if (ParameterSet* observed = set())
        observed->detachObserver(m_observer, m_key);
    m_set.reset();
}

ParameterSet* Observation::set() const
{
    const auto guard = ParameterSet::lock();
    // The temporary owns nothing, so the result stays good only while the caller holds the lock or
    // otherwise keeps the set alive.
    return m_set.lock().get();
}

} // namespace tamlin
