#pragma once

#include "tamlin/parameterkey.h"

#include <memory>

namespace tamlin {

class ParameterElement;
class ParameterSet;

/// Is told of changes in a set, on the thread that notifies the set and with no lock held.
class IParameterObserver
{
public:
    /// The parameter that the observer is attached for has changed.
    virtual void parameterChanged(ParameterElement&) {}
    /// The set that the observer is attached to as a whole was notified.
    virtual void setChanged(ParameterSet*) {}

protected:
    ~IParameterObserver() = default;
};

/// One attachment of an observer, which ends with this object. The set may go first.
class Observation
{
public:
    Observation() = default;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() { detach(); }

    /// Ends an earlier attachment. A null set leaves it at that; KEY::none is the whole set.
    void attach(IParameterObserver* observer, ParameterSet* set, KEY key = KEY::none);
    void detach();
    /// The observed set, or null.
    ParameterSet* set() const;

private:
    IParameterObserver* m_observer = nullptr;
    std::weak_ptr<ParameterSet> m_set;
    KEY m_key = KEY::none;
};

/// Calls a member function of its owner when one parameter has changed.
template<typename T, void (T::*member)(ParameterElement&)>
class TSingleParamObserver final : public IParameterObserver
{
public:
    void attach(T* owner, ParameterSet* set, KEY key)
    {
        m_owner = owner;
        m_observation.attach(this, set, key);
    }
    void detach() { m_observation.detach(); }
    void parameterChanged(ParameterElement& element) override { (m_owner->*member)(element); }

private:
    T* m_owner = nullptr;
    Observation m_observation;
};

/// Calls a member function of its owner when a set is notified.
template<typename T, void (T::*member)(ParameterSet*)>
class TSingleSetObserver final : public IParameterObserver
{
public:
    void attach(T* owner, ParameterSet* set)
    {
        m_owner = owner;
        m_observation.attach(this, set);
    }
    void detach() { m_observation.detach(); }
    void setChanged(ParameterSet* set) override { (m_owner->*member)(set); }

private:
    T* m_owner = nullptr;
    Observation m_observation;
};

} // namespace tamlin
