/*
 * Gives a control call its logging context and turns its exceptions into callbacks and result
 * codes. The scope sets the call id that reportException() later reads, so failures have to be
 * reported while the scope lives. A nested scope changes nothing, so a failure of setParameters()
 * inside pause() is reported as one of pause.
 */
#include "tamlin/unit/controlcall.h"

#include "tamlin/base/logger.h"
#include "tamlin/parameters/keypath.h"

namespace tamlin {

ControlCallScope::ControlCallScope(IComponent* unit, IMMCU::InterfaceCall call)
    : m_unit(unit)
    , m_call(call)
    , m_isOutermost(Logger::currentCallId() == IMMCU::INTERFACE_CALL_NA)
{
    if (!m_isOutermost)
        return;
    // Closing resets the progress values, which a callback still on its way is about to read.
    if (call == IMMCU::INTERFACE_CALL_CLOSE)
        Logger::instance().flushCallbacks();
    Logger::setCallContext(unit, call, callName(call));
}

ControlCallScope::~ControlCallScope()
{
    if (!m_isOutermost)
        return;
    // For these two just the log is flushed, and callbacks are not waited for. Either way the
    // context is cleared after the flush.
    if (m_call == IMMCU::INTERFACE_CALL_GETPARAMETERS
        || m_call == IMMCU::INTERFACE_CALL_FREEPARAMETERS)
        Logger::instance().flushLog();
    else
        Logger::instance().flush();
    Logger::setCallContext(m_unit, IMMCU::INTERFACE_CALL_NA, {});
}

const char16_t* callName(int call)
{
    constexpr const char16_t* names[] = {
        u"",     u"open", u"close", u"setParameters", u"getParameters", u"freeParameters",
        u"play", u"stop", u"pause", u"process"};
    // The call id is the index, from 0 for no call up to 9, so the names must keep the order of
    // InterfaceCall; 2 gives close.
    return names[call];
}

int reportException(const ILogger& unit, const Exception& exception)
{
    ParameterElement call(Logger::currentCallId());
    call.setDescription(callName(Logger::currentCallId()));

    ParameterMap details;
    details.emplace(KeyView(KEY::description), ParameterElement(exception.message()));
    details.emplace(KeyView(KEY::ifacecall), call);
    Logger::instance().postCallback(unit.component(), IMMCU::CALLBACK_TYPE_ERROR, exception.code(),
                                    exception.message(), std::move(details));
    return exception.code();
}

int reportCallFailure(const ILogger& unit, int logLevel)
{
    try {
        // Rethrows the exception being handled to sort it by type, so this must be called from
        // within a catch block; elsewhere the throw would end the program.
        throw;
    } catch (const Exception& exception) {
        unit.log(logLevel, "Exception: %s", exception.message());
        return reportException(unit, exception);
    } catch (const std::bad_alloc&) {
        unit.log(kLogInfo, "Out of system memory, aborting");
        unit.postWarning(IMMCU::WARNING_OUTOFMEMORY, u"MMCU");
        return IMMCU::ERROR_OUTOFRESOURCE;
    } catch (...) {
        unit.postError(IMMCU::ERROR_CRITICAL, u"Unknown fatal error encountered, aborting");
        return IMMCU::ERROR_CRITICAL;
    }
}

} // namespace tamlin
