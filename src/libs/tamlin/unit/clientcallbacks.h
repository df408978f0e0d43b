#pragma once

#include "tamlin/immcu.h"
#include "tamlin/parameters/parameterset.h"

namespace tamlin {

/// A unit's "process.callback", "process.error" and "process.warning": it records each event in
/// the tree, and then calls the client's targets that are registered for its type.
class ClientCallbacks : public ILogger
{
public:
    ClientCallbacks(IMMCU& unit, IComponent* component, ParameterSet& process);

    void deliver(const CallbackEntry& entry);
    /// Removes the error and warning records.
    void clearMessages();

private:
    struct CallbackRegistration
    {
        void* target;
        int minType;
        int maxType;
        bool isFunction;
    };

    void addCallbackSlot(const std::u16string& name, int minType, int maxType);
    void rebuildCallbacks(ParameterSet* callbackSet);
    KeyPath record(const CallbackEntry& entry);
    KeyPath writeErrorRecord(const CallbackEntry& entry);
    KeyPath writeWarningRecord(int code, const std::u16string& text);
    const char16_t* describe(KeyView table, int code);

    IMMCU& m_unit;
    ParameterSet& m_root;
    ParameterSet& m_callbackSet;
    ParameterSet& m_errors;
    ParameterSet& m_warnings;
    int m_errorCount = 0;
    int m_warningCount = 0;

    std::mutex m_registrationsMutex;
    std::vector<CallbackRegistration> m_registrations;
    TSingleSetObserver<ClientCallbacks, &ClientCallbacks::rebuildCallbacks> m_observer;
};

} // namespace tamlin
