#include "smlserver/support/taskrun.h"

#include "syncapi/taskcontrol.h"

#include "support/wait.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace smlservertest {

namespace {

/// The task's parent window: keeps the results of the finished and close-down messages.
class RunParent : public QObject
{
public:
    TaskResults results;

    std::int32_t handle() const { return std::int32_t(m_receiver.handle().value()); }
    bool closedDown() const { return !results.closedDown.empty(); }

    /// Turns the event loop until the task has closed down, at most `patience`. The loop wakes
    /// for each message, as the sync application's own does: the task's thread waits for the
    /// answer to every progress call it makes on this one.
    bool waitForCloseDown(std::chrono::milliseconds patience)
    {
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        deadline.start(patience);
        if (!closedDown())
            m_loop.exec();
        return closedDown();
    }

    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == kTaskFinishedMessage)
            keep(results.finished, message->lParam());
        else if (message->message() == kTaskCloseDownMessage) {
            keep(results.closedDown, message->lParam());
            m_loop.quit();
        }
        return true;
    }

private:
    void keep(std::vector<std::int64_t>& kind, std::int64_t result)
    {
        kind.push_back(result);
        results.inOrder.push_back(result);
    }

    platform::MessageReceiver m_receiver{this, u"Parent"_qs, u"Run parent"_qs};
    QEventLoop m_loop;
};

} // namespace

TaskResults runTask(const QString& profile, TransportBase& transport, IProgress3* sink,
                    std::chrono::milliseconds patience, bool userStarted)
{
    RunParent parent;
    auto control = platform::createComponent(u"Kavrel.Quenlo.Synch.Control"_qs).as<ITaskControl>();
    EXPECT_TRUE(control);
    if (!control)
        return {};
    EXPECT_EQ(
        control->BeginTask(parent.handle(), profile, userStarted ? 1 : 0, 0, sink, &transport), 0);
    EXPECT_TRUE(parent.waitForCloseDown(patience));
    support::processPendingEvents();
    return parent.results;
}

} // namespace smlservertest
