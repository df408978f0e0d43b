#include "taskcontrol.h"

namespace fenlow {

CTaskControl::~CTaskControl()
{
    // The host is let go first, so that the window's tear-down does not reach it.
    m_host.DetachDispatch();
    m_window.Reset();
}

std::int32_t CTaskControl::BeginTask(std::int32_t parentWindow, const QString& taskPath,
                                     std::int32_t taskId, std::int16_t /*mode*/,
                                     IProgress3* progressSink, IDeviceConnection* host)
{
    m_host.AttachDispatch(host);
    if (m_window.CreateTaskWindow(parentWindow, taskPath, &m_host) != 0)
        return 0;
    return m_window.StartTask(taskId, progressSink);
}

} // namespace fenlow
