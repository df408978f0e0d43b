#pragma once

#include "sync/fenlow/control/fenlowimpl.h"
#include "sync/fenlow/control/hostdriver.h"
#include "sync/fenlow/module/fenlowapp.h"

#include "syncapi/taskcontrol.h"

#include "platform/component.h"

namespace fenlow {

/// "FF.Control": one object runs one folder synchronisation of one profile. Releasing it in
/// mid-run lets the worker end first.
class CTaskControl : public platform::Component<ITaskControl>
{
public:
    CTaskControl() = default;

    /// Always 0. `taskId` travels in the start message; `mode` is not used. The host object
    /// (`host`) is told the task window's handle.
    std::int32_t BeginTask(std::int32_t parentWindow, const QString& taskPath, std::int32_t taskId,
                           std::int16_t mode, IProgress3* progressSink,
                           IDeviceConnection* host) override;

protected:
    ~CTaskControl() override;

private:
    CountedObject m_counted;
    CHostDriver m_host;
    CFenlowImpl m_window;
};

} // namespace fenlow
