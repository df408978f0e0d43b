#pragma once

#include "syncmodel/task/taskwindow.h"

#include "syncapi/progress3.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class ISynchProgress3;
}

namespace duzezudaruzi {

class CEventDispatcher;
class CSynchTransportDriver;

/// The hidden window of one task ("Task Control Window"). Everything of the task that is not
/// the synchronizer runs here, on the thread that called `BeginTask`, driven by the messages the
/// window gets: the start, the engine's timer ticks, the transport's notifications, the end of
/// the task and its close-down.
class CDuzezUdaruziImpl : public syncmodel::CTaskWindow
{
public:
    CDuzezUdaruziImpl();
    ~CDuzezUdaruziImpl() override;

    /// Always 0: makes the window, tells the transport its handle and makes the dispatcher.
    std::int32_t Create(std::int32_t parentWindow, const QString& taskPath,
                        CSynchTransportDriver* transport);
    /// Posts the start message: 0, or E_FAIL without a dispatcher.
    std::int32_t Start(std::int32_t userStarted, std::int16_t mode, IProgress3* progressSink);
    /// Lets go of the task: the dispatcher (after its worker), the progress driver and the
    /// transport.
    void CleanUp();

protected:
    std::int64_t OnMessage(const platform::MessageEvent& message) override;
    void timerEvent(QTimerEvent* event) override;

private:
    syncmodel::ISynchProgress3* GetProgress(IProgress3* progressSink);
    void OnStart(std::uint64_t wParam, std::int64_t lParam);
    void OnFinished(std::uint64_t wParam, std::int64_t lParam);
    void DeleteProgress();

    QString m_taskPath;
    std::unique_ptr<syncmodel::ISynchProgress3> m_progress;
    std::unique_ptr<CEventDispatcher> m_dispatcher;
    CSynchTransportDriver* m_transport = nullptr;
};

} // namespace duzezudaruzi
