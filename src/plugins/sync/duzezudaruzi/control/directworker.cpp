// The road of a phone that is synchronised directly: the synchronizer runs at once, on a worker
// thread, with both applications its own.

#include "eventdispatcher.h"
#include "synchronizer.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncapi/synch2.h"

#include "syncmodel/progress/progressonthread.h"
#include "syncmodel/progress/synchprogress.h"

namespace duzezudaruzi {
namespace {

/// The stages that the worker reports through the first stage.
constexpr std::int16_t kStageSynchronizerCreated = 2;
constexpr std::int16_t kStageSynchronising = 3;

/// Runs one synchronisation: the result of `Synchronise2`, or the failure that kept it from
/// running.
std::int32_t synchroniseDirectly(const QString& taskPath, IProgress3* sink)
{
    syncmodel::ISynchProgress3 progress(module().abortClock());
    progress.AttachDispatch(sink, false);

    std::int32_t result = syncmodel::E_FAIL;
    auto synchronizer = createSynchronizer2(result);
    if (synchronizer) {
        progress.SetStageValue(0, kStageSynchronizerCreated);
        result = synchronizer->Init2(taskPath, 0, nullptr);
        if (result >= 0) {
            progress.SetStageValue(0, kStageSynchronising);
            result = synchronizer->Synchronise2(0, sink);
        }
        synchronizer->Term2();
    }
    progress.DetachDispatch();
    return result;
}

} // namespace

std::int32_t CEventDispatcher::StartDirectWorker()
{
    // The worker reports every item it carries; it need not wait for the window each time.
    auto sink = syncmodel::CProgressOnThread::Marshal(
        m_sink, syncmodel::CProgressOnThread::Delivery::Posted);
    m_workerDone.reset();
    m_worker =
        std::thread([this, sink = std::move(sink)]() mutable { RunDirectWorker(std::move(sink)); });
    return 0;
}

void CEventDispatcher::RunDirectWorker(platform::ComponentPtr<IProgress3> sink)
{
    std::int32_t result = synchroniseDirectly(m_taskPath, sink.get());
    // The window hears of the end after every report of the run.
    if (!ReportsDelivered(sink.get()) && result >= 0)
        result = syncmodel::E_FAIL;
    sink = {};
    PostFinished(result);
    m_workerDone.set();
}

} // namespace duzezudaruzi
