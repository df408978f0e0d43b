/*
 * Notes warnings on their way to the target: LogEx records them and continues in the base class,
 * which hands the call back to Relay here for delivery.
 */
#include "syncmodel/progress/watchedsink.h"

#include "syncapi/logtypes.h"

namespace syncmodel {

void CWatchedSink::setTarget(IProgress3* sink)
{
    m_sink = sink;
}

std::int32_t CWatchedSink::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                 std::int32_t number3, const QString& title, const QString& text1,
                                 const QString& text2)
{
    // Noted before delivery, so it counts even without a target. forgetFailures resets the flag
    // but not the count.
    if (type == kLogWrn) {
        m_failureLogged = true;
        ++m_warnings;
    }
    return CProgressRelay::LogEx(type, number1, number2, number3, title, text1, text2);
}

platform::Variant CWatchedSink::Relay(ProgressMember member,
                                      const QList<platform::Variant>& arguments)
{
    return RelayTo(m_sink, member, arguments);
}

} // namespace syncmodel
