/*
 * Runs a synchronisation task behind a window whose messages carry its steps. Create ties the
 * window, the transport and the dispatcher together; Start only posts a message, and OnStart then
 * sets the dispatcher to work. The end arrives as kTaskFinishedMessage, which OnStart posts itself
 * when the start fails, and OnFinished winds the task up. Transport notifications and ticks of the
 * engine timer are passed on to the dispatcher. The dispatcher works with the transport and the
 * progress object held here, so the order of teardown matters.
 */
#include "duzezudaruziimpl.h"

#include "eventdispatcher.h"
#include "transportdriver.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncapi/taskcontrol.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/results.h"

#include "platform/messages/messageevent.h"

#include <QTimerEvent>

namespace duzezudaruzi {
namespace {

const QString kClassName = u"Message"_qs;
const QString kWindowName = u"Task Control Window"_qs;
const QString kTerminatedEvent = u"%COMPANY%.%PRODUCT%.Synch.Terminated.Event"_qs;

/// What a transport notification answers.
constexpr std::int64_t kNotificationAnswer = 1;

} // namespace

CDuzezUdaruziImpl::CDuzezUdaruziImpl()
    : CTaskWindow(module().environment())
{}

CDuzezUdaruziImpl::~CDuzezUdaruziImpl()
{
    CleanUp();
}

std::int32_t CDuzezUdaruziImpl::Create(std::int32_t parentWindow, const QString& taskPath,
                                       CSynchTransportDriver* transport)
{
    CreateTaskWindow(platform::WindowHandle(std::uint32_t(parentWindow)), kClassName, kWindowName);
    m_taskPath = taskPath;
    m_transport = transport;
    m_transport->SetControlWindowHandle(std::int32_t(GetSafeHwnd().value()));

    m_dispatcher = std::make_unique<CEventDispatcher>();
    m_dispatcher->Init(this, m_transport);
    return 0;
}

std::int32_t CDuzezUdaruziImpl::Start(std::int32_t userStarted, std::int16_t /*mode*/,
                                      IProgress3* progressSink)
{
    if (!m_dispatcher)
        return syncmodel::E_FAIL;
    m_dispatcher->SetProgress(GetProgress(progressSink));
    m_dispatcher->SetSink(progressSink);
    // Posted, not called, so Start returns before the work begins: its 0 says nothing of the
    // outcome, which comes with the finished message.
    PostToSelf(kTaskStartMessage, kStartTask, userStarted);
    return 0;
}

void CDuzezUdaruziImpl::CleanUp()
{
    ClearParentWindow();
    if (m_dispatcher) {
        // The worker may still call the transport on its way out: it ends first.
        m_dispatcher.reset();
    }
    DeleteProgress();
    m_taskPath.clear();
    if (m_transport) {
        // The transport loses the window's handle before the window is destroyed, so that it does
        // not notify one that is gone.
        m_transport->SetControlWindowHandle(0);
        m_transport = nullptr;
    }
    DestroyTaskWindow();
}

syncmodel::ISynchProgress3* CDuzezUdaruziImpl::GetProgress(IProgress3* progressSink)
{
    // Without a sink and without an earlier object the result is null, which the dispatcher has to
    // allow for; an existing object is returned as it is.
    if (progressSink && !m_progress) {
        m_progress = std::make_unique<syncmodel::ISynchProgress3>(module().abortClock());
        m_progress->AttachDispatch(progressSink, false);
    }
    return m_progress.get();
}

void CDuzezUdaruziImpl::DeleteProgress()
{
    if (!m_progress)
        return;
    m_progress->DetachDispatch();
    m_progress.reset();
}

std::int64_t CDuzezUdaruziImpl::OnMessage(const platform::MessageEvent& message)
{
    switch (message.message()) {
    case kTaskStartMessage:
        OnStart(message.wParam(), message.lParam());
        return 0;
    case kTransportNotifyMessage:
        if (!m_dispatcher)
            return kNotificationAnswer;
        return m_dispatcher->NotifyController(message.wParam(), message.lParam());
    case kTaskFinishedMessage:
        OnFinished(message.wParam(), message.lParam());
        return 0;
    case kTaskCloseDownMessage:
        CloseDownTask(message.wParam(), message.lParam(), m_taskPath);
        return 0;
    default:
        return 0;
    }
}

void CDuzezUdaruziImpl::OnStart(std::uint64_t wParam, std::int64_t lParam)
{
    if (wParam == kStartSynchronizer) {
        if (m_dispatcher)
            m_dispatcher->StartSyncMLWorker();
        return;
    }
    if (wParam != kStartTask) {
        ForwardToParent(kTaskStartMessage, wParam, lParam, false);
        return;
    }

    std::int32_t result = syncmodel::E_FAIL;
    if (m_dispatcher)
        result = m_dispatcher->Synchronise(m_taskPath, std::int32_t(lParam));
    if (result >= 0)
        return;

    // Start passes userStarted on as lParam, so 0 means that no user began the task.
    const bool phoneStarted = lParam == 0;
    if (phoneStarted)
        environment().SetNamedEvent(kTerminatedEvent, true);
    PostToSelf(kTaskFinishedMessage, 0, result);
}

void CDuzezUdaruziImpl::OnFinished(std::uint64_t wParam, std::int64_t lParam)
{
    // The dispatcher waits for the worker and writes its last log entries through the progress
    // object, so this comes before DeleteProgress; its pointer is cleared afterwards so that it
    // does not dangle.
    if (m_dispatcher)
        m_dispatcher->OnControllerInactive();
    DeleteProgress();
    if (m_dispatcher)
        m_dispatcher->SetProgress(nullptr);
    FinishTask(wParam, lParam);
}

void CDuzezUdaruziImpl::timerEvent(QTimerEvent* event)
{
    // The id is compared only while the engine's timer runs; ticks of other timers belong to the
    // base class.
    if (m_dispatcher && m_dispatcher->IsEngineTimerRunning()
        && event->timerId() == m_dispatcher->EngineTimerId()) {
        m_dispatcher->OnTimer();
        return;
    }
    CTaskWindow::timerEvent(event);
}

} // namespace duzezudaruzi
