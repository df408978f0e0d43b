// The road of a SyncML phone: once the engine has the phone's data, the synchronizer runs on a
// worker thread with the phone data application as its phone side. The worker posts nothing:
// the engine watches the session's state and ends the task.

#include "eventdispatcher.h"
#include "synchronizer.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncapi/logtypes.h"
#include "syncapi/synch2.h"

#include "syncmodel/progress/progressonthread.h"
#include "syncmodel/progress/watchedsink.h"

namespace duzezudaruzi {
namespace {

constexpr int kStringErrorTitle = 4004;
constexpr int kStringRunIncomplete = 4005;
constexpr int kStringRunCancelled = 4055;

} // namespace

std::int32_t CEventDispatcher::StartSyncMLWorker()
{
    if (!IsEngineTimerRunning() || m_worker.joinable())
        return syncmodel::E_FAIL;
    // The worker reports every item it carries; it need not wait for the window each time.
    auto sink = syncmodel::CProgressOnThread::Marshal(
        m_sink, syncmodel::CProgressOnThread::Delivery::Posted);
    m_workerDone.reset();
    m_worker =
        std::thread([this, sink = std::move(sink)]() mutable { RunSyncMLWorker(std::move(sink)); });
    return 0;
}

void CEventDispatcher::SetEngineError(std::int32_t result, int textString, IProgress3* sink)
{
    CSMLEngineSession* session = m_engine->GetEngineSession();
    session->m_hrSynchResult = result;
    session->m_bSynchFailed = 1;
    CSMLControllerHelper* reporter = m_engine->GetHelper();
    // A failure that the part that failed has named, such as a store whose disk is full, is told
    // once: that it did not finish adds nothing. So is a link to the phone lost meanwhile, or a
    // fault that the phone ended the session with, which is told once the synchronizer has
    // returned: told first, that the run did not finish would stand for its reason. A cancel is
    // told whatever came before it.
    const bool named = reporter && (reporter->HasReported() || session->m_bPhoneEndedWhileRunning);
    if (!reporter || (result < 0 && named))
        return;
    reporter->HelperReportIds(sink, kStringErrorTitle, textString, kLogWrn, true, 0, result);
}

void CEventDispatcher::RunSyncMLWorker(platform::ComponentPtr<IProgress3> sink)
{
    CSMLEngineSession* session = m_engine ? m_engine->GetEngineSession() : nullptr;
    if (!session) {
        m_workerDone.set();
        return;
    }

    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->AttachController(m_engine.get());
    session->m_wSynchState = kSynchRunning;

    if (session->m_bSetupFileFound) {
        // Outlives the synchronizer, which hands it to the engines.
        platform::ComponentPtr<syncmodel::CWatchedSink> watched(new syncmodel::CWatchedSink);
        watched->setTarget(sink.get());
        std::int32_t result = syncmodel::E_FAIL;
        auto synchronizer = createSynchronizer2(result);
        if (synchronizer) {
            result = synchronizer->Init2(session->m_strSetupPath,
                                         std::int32_t(WindowHandle().value()), application.get());
            if (result >= 0)
                result = synchronizer->Synchronise2(0, watched.get());
            synchronizer->Term2();
        }
        if (CSMLControllerHelper* reporter = m_engine->GetHelper();
            reporter && watched->failureLogged())
            reporter->SetReported();
        if (result < 0) {
            // The phone was there all along: the run itself failed, and the part that failed
            // may have said why.
            SetEngineError(result, kStringRunIncomplete, sink.get());
        } else if (result == kSynchCancelChosen) {
            const bool hasText = module().hasString(kStringRunCancelled);
            SetEngineError(result, hasText ? kStringRunCancelled : kStringRunIncomplete,
                           sink.get());
        }
    }

    // The window hears of the end after every report of the run, the failure's among them.
    if (!ReportsDelivered(sink.get()) && !session->m_bSynchFailed) {
        SetEngineError(syncmodel::E_FAIL, kStringRunIncomplete, sink.get());
        ReportsDelivered(sink.get());
    }
    sink = {};
    application = {};
    session->m_wSynchState = kSynchReturned;
    m_workerDone.set();
}

} // namespace duzezudaruzi
