#pragma once

#include "sync/duzezudaruzi/control/duzezudaruziimpl.h"
#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncapi/taskcontrol.h"

#include "platform/component.h"

namespace duzezudaruzi {

/// "Synch.Control": one object runs one task of one profile. Releasing it in mid-run lets the
/// task's worker end first.
class CTaskControl : public platform::Component<ITaskControl>
{
public:
    CTaskControl() = default;

    std::int32_t BeginTask(std::int32_t parentWindow, const QString& taskPath,
                           std::int32_t userStarted, std::int16_t mode, IProgress3* progressSink,
                           IDeviceConnection* transport) override;

protected:
    ~CTaskControl() override;

private:
    CountedObject m_counted;
    CSynchTransportDriver m_transport;
    CDuzezUdaruziImpl m_window;
};

} // namespace duzezudaruzi
