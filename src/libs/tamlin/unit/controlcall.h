#pragma once

#include "tamlin/base/exception.h"
#include "tamlin/base/ilogger.h"

namespace tamlin {

/// Marks the calling thread as being inside a control call. When the outermost one ends, its
/// callbacks are delivered, so it must outlast the unit lock: a callback may call the unit.
class ControlCallScope
{
public:
    ControlCallScope(IComponent* unit, IMMCU::InterfaceCall call);
    ControlCallScope(const ControlCallScope&) = delete;
    ControlCallScope& operator=(const ControlCallScope&) = delete;
    ~ControlCallScope();

private:
    IComponent* m_unit;
    IMMCU::InterfaceCall m_call;
    bool m_isOutermost;
};

const char16_t* callName(int call);

/// Posts an error callback that carries the message and the current call. Returns the code.
int reportException(const ILogger& unit, const Exception& exception);

/// Logs and reports the exception that a control call is handling. Returns the call's result.
int reportCallFailure(const ILogger& unit, int logLevel);

} // namespace tamlin
