/*
 * Carries a sync task's messages between its own window and its parent, and dates the profile at
 * the end. Window messages arrive in event, which hands them to the derived class's OnMessage;
 * FinishTask and CloseDownTask are the steps for the two closing messages. CreateTaskWindow has to
 * come before FinishTask, because without a receiver there is no handle to post the close-down
 * message to.
 */
#include "syncmodel/task/taskwindow.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/synchsetup.h"

#include "syncapi/synchu.h"
#include "syncapi/taskcontrol.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"

#include <QFileInfo>

namespace syncmodel {
namespace {

/// The forward found no parent to tell.
constexpr std::int32_t kNoParent = 1;

platform::ComponentPtr<ISynchU> createSynchronizer(CEnvironmentControl& environment)
{
    const QString progId = environment.ExpandProgID(QString::fromUtf16(kSynchUProgId));
    return platform::createComponent(progId).as<ISynchU>();
}

/// Loads the main record from the opened profile, stamps it and commits the file.
std::int32_t stampOpenedProfile(ISynchU& synchronizer)
{
    // One stream serves both ways: the record is loaded from it first, so that Save puts the other
    // settings back along with the new date.
    platform::IComponent* stream = synchronizer.ReadSetup(std::int16_t(SetupStream::Main));
    CSynchSetup setup;
    const HRESULT loaded = setup.Load(stream);
    if (loaded < 0)
        return loaded;

    CDateTime now;
    GetCurrentDateTime(now, true);
    QString stamp;
    FormatUtcDateTime(now, stamp, true);
    setup.SetLastSynchronisedDate(stamp);

    const HRESULT saved = setup.Save(stream);
    if (saved < 0)
        return saved;
    return synchronizer.WriteSetup();
}

} // namespace

CTaskWindow::CTaskWindow(CEnvironmentControl& environment)
    : m_environment(environment)
{}

CTaskWindow::~CTaskWindow() = default;

void CTaskWindow::CreateTaskWindow(platform::WindowHandle parent, const QString& className,
                                   const QString& title)
{
    m_parent = parent;
    m_receiver = std::make_unique<platform::MessageReceiver>(this, className, title, parent);
}

void CTaskWindow::DestroyTaskWindow()
{
    // From here GetSafeHwnd gives an empty handle and PostToSelf answers false; the parent is
    // kept, so forwarding to it still works.
    m_receiver.reset();
}

platform::WindowHandle CTaskWindow::GetSafeHwnd() const
{
    return m_receiver ? m_receiver->handle() : platform::WindowHandle();
}

std::int32_t CTaskWindow::ForwardToParent(std::uint32_t message, std::uint64_t wParam,
                                          std::int64_t lParam, bool send)
{
    if (!m_parent)
        return kNoParent;
    // Sending waits until the parent has handled the message, posting does not. Neither outcome is
    // passed on: 0 only means that a parent was set.
    if (send)
        platform::sendMessage(m_parent, message, wParam, lParam);
    else
        platform::postMessage(m_parent, message, wParam, lParam);
    return 0;
}

bool CTaskWindow::PostToSelf(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    const platform::WindowHandle self = GetSafeHwnd();
    return self && platform::postMessage(self, message, wParam, lParam);
}

std::int32_t CTaskWindow::StampLastSynchronised(const QString& taskPath)
{
    // Opening the profile would create it: a task that found no file must not leave one.
    if (!QFileInfo(taskPath).isFile())
        return E_INVALIDARG;

    auto synchronizer = createSynchronizer(m_environment);
    if (!synchronizer)
        return E_FAIL;

    std::int32_t result = synchronizer->Init(taskPath, std::int32_t(GetSafeHwnd().value()));
    if (result >= 0)
        result = stampOpenedProfile(*synchronizer.get());
    // Term also runs after a failed Init, and the result returned is still that of Init or of the
    // stamping.
    synchronizer->Term();
    return result;
}

void CTaskWindow::FinishTask(std::uint64_t wParam, std::int64_t lParam)
{
    // Both messages are posted, so this returns before the close-down is handled. The parent gets
    // the finished message first, since its close-down copy is forwarded only once this window
    // handles its own. The wParam goes to the parent alone.
    ForwardToParent(kTaskFinishedMessage, wParam, lParam, false);
    PostToSelf(kTaskCloseDownMessage, 0, lParam);
}

void CTaskWindow::CloseDownTask(std::uint64_t wParam, std::int64_t lParam, const QString& taskPath)
{
    ForwardToParent(kTaskCloseDownMessage, wParam, lParam, false);
    // The date tells the user when the partnership was last synchronised: a task that failed or
    // was stopped did not synchronise it.
    if (lParam >= 0)
        StampLastSynchronised(taskPath);
}

bool CTaskWindow::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QObject::event(event);
    auto* message = static_cast<platform::MessageEvent*>(event);
    // The type test above makes the cast valid; the result is stored in the event, as event itself
    // can only return whether it was handled.
    message->setResult(OnMessage(*message));
    return true;
}

} // namespace syncmodel
