#pragma once

#include "tamlin/parametermap.h"

#include <string>

namespace tamlin {

class IComponent;

/// One callback on its way to a client.
struct CallbackEntry
{
    IComponent* component = nullptr;
    int type = 0;
    int code = 0;
    std::u16string text;
    ParameterMap parameters;
    /// The control call that raised it, if any.
    int callId = 0;
};

/// What callbacks are posted for: a control unit.
class IComponent
{
public:
    /// Runs on the callback thread, with no lock held.
    virtual void deliver(const CallbackEntry& entry) = 0;

protected:
    ~IComponent() = default;
};

} // namespace tamlin
