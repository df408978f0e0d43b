#include "taskcontrol.h"

#include "syncmodel/results.h"

namespace duzezudaruzi {

CTaskControl::~CTaskControl()
{
    m_window.CleanUp();
    m_transport.DetachDispatch();
}

std::int32_t CTaskControl::BeginTask(std::int32_t parentWindow, const QString& taskPath,
                                     std::int32_t userStarted, std::int16_t mode,
                                     IProgress3* progressSink, IDeviceConnection* transport)
{
    // Both workers hand the sink on to the synchronizer: a task without one cannot run.
    if (!progressSink)
        return syncmodel::E_INVALIDARG;

    m_transport.AttachDispatch(transport);
    const std::int32_t created = m_window.Create(parentWindow, taskPath, &m_transport);
    if (created < 0)
        return created;
    return m_window.Start(userStarted, mode, progressSink);
}

} // namespace duzezudaruzi
