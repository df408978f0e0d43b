/*
 * Enters a step on construction and leaves it on Stop or destruction, whichever comes first; a
 * null timer pointer marks a step never entered or already left.
 */
#include "syncmodel/timing/functiontimer.h"

namespace syncmodel {

CFunctionTimer::CFunctionTimer(CDebugTimer& timer, const QString& component,
                               const QString& function)
    : m_timer(nullptr)
{
    if (component.isEmpty() || function.isEmpty())
        return;
    m_timer = &timer;
    m_component = component;
    m_function = function;
    m_timer->Switch(component, function, true);
}

CFunctionTimer::~CFunctionTimer()
{
    Stop();
}

void CFunctionTimer::Stop()
{
    if (!m_timer)
        return;
    m_timer->Leave();
    m_timer = nullptr;
}

} // namespace syncmodel
