// Change marks and the calling of observers.

#include "tamlin/base/exception.h"
#include "tamlin/parameters/parameterset.h"

#include <algorithm>

namespace tamlin {
namespace {

void markIfObserved(ParameterElement* element)
{
    if (element && element->hasFlag(ParameterElement::OBSERVED))
        element->addFlags(ParameterElement::CHANGED);
}

} // namespace

ParameterSet::RunningObserver* ParameterSet::runningHere()
{
    const auto latest = std::ranges::find(m_running.rbegin(), m_running.rend(),
                                          std::this_thread::get_id(), &RunningObserver::thread);
    return latest != m_running.rend() ? &*latest : nullptr;
}

void ParameterSet::attachObserver(IParameterObserver* observer, KEY key)
{
    const auto guard = lock();
    const Registration registration{observer, key};
    if (std::ranges::count(m_observers, registration) > 0)
        return;
    if (runningHere()) {
        log(kLogError, "ParameterObserver cannot be attached during notify loop '%s'", m_key);
        throw CriticalException(m_key.text());
    }

    ParameterElement* observed = key == KEY::none ? m_ownElement : child(KeyView(key));
    if (!observed || !observer)
        return;
    observed->addFlags(ParameterElement::OBSERVED);
    if (m_ownElement)
        m_ownElement->addFlags(ParameterElement::OBSERVED);
    m_observers.push_back(registration);
}

void ParameterSet::detachObserver(IParameterObserver* observer, KEY key)
{
    const auto guard = lock();
    const bool removed = std::erase(m_observers, Registration{observer, key}) > 0;
    if (RunningObserver* running = runningHere(); running && removed)
        running->disturbed = true;
}

bool ParameterSet::markChanged(KeyView key)
{
    const auto guard = lock();
    if (key.empty()) {
        markIfObserved(m_ownElement);
        return true;
    }
    const Lookup found = findElement(key, true);
    if (found.element && !found.element->getSet()) {
        markIfObserved(found.element);
        markIfObserved(found.holder->m_ownElement);
    }
    return found.element != nullptr;
}

void ParameterSet::changeInteger(KeyView key, std::int32_t value)
{
    setInteger(key, value);
    markChanged(key);
    notify();
}

void ParameterSet::notify()
{
    auto guard = lock();
    if (m_observers.empty() || !m_ownElement)
        return;

    const std::vector<Registration> latestFirst(m_observers.rbegin(), m_observers.rend());
    bool calledForChild = false;
    try {
        for (const Registration& registration : latestFirst) {
            if (!isDue(registration))
                continue;
            calledForChild |= registration.key != KEY::none;
            callObserver(registration, guard);
        }
    } catch (...) {
        endNotification(calledForChild);
        throw;
    }
    endNotification(calledForChild);
}

bool ParameterSet::isDue(const Registration& registration)
{
    const auto isRunningHere = [&](const RunningObserver& running) {
        return running.registration == registration && running.thread == std::this_thread::get_id();
    };
    if (std::ranges::count(m_observers, registration) == 0
        || std::ranges::any_of(m_running, isRunningHere))
        return false;
    if (registration.key == KEY::none)
        return true;
    const ParameterElement* element = child(KeyView(registration.key));
    return element && element->hasFlag(ParameterElement::CHANGED);
}

void ParameterSet::callObserver(const Registration& registration, std::unique_lock<Mutex>& guard)
{
    ParameterElement* element = child(KeyView(registration.key));
    m_running.push_back({registration, std::this_thread::get_id()});

    std::exception_ptr failure;
    guard.unlock();
    try {
        if (registration.key == KEY::none)
            registration.observer->setChanged(this);
        else
            registration.observer->parameterChanged(*element);
    } catch (...) {
        failure = std::current_exception();
    }
    guard.lock();

    const RunningObserver* finished = runningHere();
    const bool disturbed = finished->disturbed;
    m_running.erase(m_running.begin() + (finished - m_running.data()));
    if (failure)
        std::rethrow_exception(failure);
    if (disturbed)
        throw FatalException("Internal error with recursive ParameterSet notifys");
}

void ParameterSet::endNotification(bool clearChildren)
{
    if (runningHere())
        return;
    if (clearChildren) {
        for (auto& [name, element] : m_elements) {
            if (!element.getSet())
                element.m_flags &= ~ParameterElement::CHANGED;
        }
    }
    if (m_ownElement)
        m_ownElement->m_flags &= ~ParameterElement::CHANGED;
}

} // namespace tamlin
