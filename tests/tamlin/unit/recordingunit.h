/*
 * Wraps a control unit for tests and registers itself as the receiver of its errors, warnings and
 * progress. Each callback fetches the matching number from the unit, passes the event to an
 * optional reaction and then stores it under a mutex, so tests can ask for the codes of one type
 * in order of arrival.
 */
#pragma once

#include "tamlin/unitparameters.h"

#include <functional>
#include <mutex>
#include <vector>

/// A control unit that notes what each of its callbacks says.
class RecordingUnit final : public tamlin::IMMCUCallback
{
public:
    struct Event
    {
        int type;
        int code; ///< for progress, the status
        std::u16string key;
    };

    // The callbacks are registered before the process type is set, so that anything reported about
    // the type is recorded too. The unit keeps the address of this object, which the mutex member
    // makes impossible to copy or move.
    explicit RecordingUnit(int processType)
        : m_unit(tamlin::IMMCU_Create())
    {
        tamlin::ParameterElement targets(tamlin::ParameterElement::PARAMETER_LIST);
        // A void pointer forgets its type, so the object is first converted to the callback base,
        // the type under which it is to be called.
        const tamlin::ParameterElement self(static_cast<void*>(static_cast<IMMCUCallback*>(this)));
        for (const auto key : {tamlin::KEY::error, tamlin::KEY::warning, tamlin::KEY::progress})
            targets.addListElement(self, key);
        m_unit->setParameters(u"process.callback", &targets);
        set(u"process.type", processType);
    }
    // Runs while the mutex and the event list still exist, so a callback during the release can
    // still be stored.
    ~RecordingUnit() { tamlin::IMMCU_Free(m_unit); }

    tamlin::IMMCU* operator->() const { return m_unit; }
    tamlin::IMMCU& operator*() const { return *m_unit; }

    template<typename Value>
    int set(const char16_t* key, const Value& value)
    {
        return tamlin::setParameter(*m_unit, key, value);
    }
    // Gives -1 when the value cannot be read, which looks the same as a real -1.
    int integer(const char16_t* key) { return tamlin::integerParameter(*m_unit, key).value_or(-1); }
    std::u16string text(const char16_t* key)
    {
        return tamlin::textParameter(*m_unit, key).value_or(u"<none>");
    }

    std::vector<int> codes(int type) const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<int> codes;
        for (const Event& event : m_events) {
            if (event.type == type)
                codes.push_back(event.code);
        }
        return codes;
    }
    std::vector<int> errors() const { return codes(tamlin::IMMCU::CALLBACK_TYPE_ERROR); }
    std::vector<int> warnings() const { return codes(tamlin::IMMCU::CALLBACK_TYPE_WARNING); }
    std::vector<int> statuses() const { return codes(tamlin::IMMCU::CALLBACK_TYPE_PROGRESS); }

    /// Runs inside each callback.
    std::function<void(const Event&)> reaction;

private:
    void callback(tamlin::IMMCU*, int type, const char16_t* key) override
    {
        const bool isProgress = type == tamlin::IMMCU::CALLBACK_TYPE_PROGRESS;
        // For progress the status is read in place of the callback's own key; errors and warnings
        // are read from the key they name.
        const Event event{type, integer(isProgress ? u"process.progress.status" : key), key};
        // Called before the lock is taken, so a reaction may call errors() or codes() without a
        // deadlock. The current event is not in those lists yet.
        if (reaction)
            reaction(event);
        const std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }

    tamlin::IMMCU* m_unit;
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};
