#include "fenlowimpl.h"

#include "hostdriver.h"

#include "sync/fenlow/module/fenlowapp.h"
#include "sync/fenlow/run/folderrun.h"

#include "syncmodel/progress/messagepumping.h"
#include "syncmodel/progress/progressonthread.h"
#include "syncmodel/progress/synchprogress.h"

#include "syncapi/taskcontrol.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"

#include <QDeadlineTimer>
#include <QThread>

namespace fenlow {
namespace {

const QString kClassName = u"Message"_qs;
const QString kWindowName = u"Task Control Window"_qs;

} // namespace

CFenlowImpl::CFenlowImpl()
    : CTaskWindow(CFenlowApp::instance().environment())
{}

CFenlowImpl::~CFenlowImpl()
{
    Reset();
}

std::int32_t CFenlowImpl::CreateTaskWindow(std::int32_t parentWindow, const QString& taskPath,
                                           CHostDriver* host)
{
    CTaskWindow::CreateTaskWindow(platform::WindowHandle(std::uint32_t(parentWindow)), kClassName,
                                  kWindowName);
    m_taskPath = taskPath;
    m_host = host;
    if (m_host)
        m_host->SetHostWindow(std::int32_t(GetSafeHwnd().value()));
    return 0;
}

std::int32_t CFenlowImpl::StartTask(std::int32_t taskId, IProgress3* progressSink)
{
    if (!m_sink && progressSink)
        AttachProgress(progressSink);
    PostToSelf(kTaskStartMessage, 0, taskId);
    return 0;
}

void CFenlowImpl::Reset()
{
    JoinWorker();
    ClearParentWindow();
    m_marshalledSink = {};
    DetachProgress();
    m_taskPath.clear();
    if (m_host) {
        m_host->SetHostWindow(0);
        m_host = nullptr;
    }
    DestroyTaskWindow();
}

void CFenlowImpl::JoinWorker()
{
    if (!m_worker)
        return;
    // The worker's sink calls and questions run on this thread: serve them until it ends.
    while (!m_worker->wait(QDeadlineTimer(20)))
        syncmodel::PumpPendingMessages();
    m_worker.reset();
}

std::int64_t CFenlowImpl::OnMessage(const platform::MessageEvent& message)
{
    switch (message.message()) {
    case kTaskStartMessage:
        OnStartTask();
        break;
    case kTaskFinishedMessage:
        OnTaskFinished(message.wParam(), message.lParam());
        break;
    case kTaskCloseDownMessage:
        OnUpdateSetup(message.wParam(), message.lParam());
        break;
    default:
        break;
    }
    return 0;
}

void CFenlowImpl::AttachProgress(IProgress3* progressSink)
{
    m_sink = progressSink;
}

void CFenlowImpl::DetachProgress()
{
    m_sink = nullptr;
}

void CFenlowImpl::OnStartTask()
{
    if (m_worker)
        return;
    FolderRunContext context;
    context.taskPath = m_taskPath;
    context.taskWindow = std::int32_t(GetSafeHwnd().value());
    context.questionThread = this;
    if (m_sink) {
        syncmodel::ISynchProgress3 progress(CFenlowApp::instance().abortClock());
        progress.AttachDispatch(m_sink, false);
        syncmodel::LogModuleVersion(CFenlowApp::instance().modulePath(), &progress);
        progress.DetachDispatch();
        context.sink = syncmodel::CProgressOnThread::Marshal(m_sink);
    }
    m_worker.reset(
        QThread::create([context = std::move(context), window = GetSafeHwnd()]() mutable {
            SynchroniseThread(std::move(context), window);
        }));
    m_worker->start();
}

void CFenlowImpl::SynchroniseThread(FolderRunContext context, platform::WindowHandle window)
{
    const std::int32_t result = RunFolderSynchronisation(context);
    // The sink's last reference goes back before the window hears of the end.
    context.sink = {};
    platform::postMessage(window, kTaskFinishedMessage, 0, result);
}

void CFenlowImpl::OnTaskFinished(std::uint64_t wParam, std::int64_t lParam)
{
    // The worker has posted its last word; it ends at once.
    JoinWorker();
    DetachProgress();
    FinishTask(wParam, lParam);
}

void CFenlowImpl::OnUpdateSetup(std::uint64_t wParam, std::int64_t lParam)
{
    CloseDownTask(wParam, lParam, m_taskPath);
}

} // namespace fenlow
