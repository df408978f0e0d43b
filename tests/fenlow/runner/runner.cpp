// fenlow_task PROFILE: one synchronisation of the profile's files and folders through FF.Control,
// with a recording sink and a parent window that waits for the task's end. Prints the result of
// the run and the number of change entries that it logged, and exits 0 when the result is 0.

#include "support/engines/recordingsink.h"

#include "syncapi/taskcontrol.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>

namespace {

/// The caller's window: keeps the run's result and ends the loop at the close-down message.
class ParentWindow : public QObject
{
public:
    std::int64_t result = -1;
    QEventLoop loop;

    std::int32_t handle() const { return std::int32_t(m_receiver.handle().value()); }
    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == kTaskFinishedMessage)
            result = message->lParam();
        if (message->message() == kTaskCloseDownMessage)
            loop.quit();
        return true;
    }

private:
    platform::MessageReceiver m_receiver{this, u"Parent"_qs, u"Run parent"_qs};
};

int changeEntries(const support::RecordingSink& sink)
{
    int changes = 0;
    for (const support::LogRecord& record : sink.log)
        changes += record.type >= 2 && record.type <= 4 && record.numbers[0] == 16 ? 1 : 0;
    return changes;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: fenlow_task PROFILE\n");
        return 2;
    }
    auto control = platform::createComponent(u"Kavrel.Quenlo.FF.Control"_qs).as<ITaskControl>();
    if (!control) {
        std::fprintf(stderr, "FF.Control is not registered\n");
        return 2;
    }
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    ParentWindow parent;
    control->BeginTask(parent.handle(), arguments[1], 1, 0, sink.get(), nullptr);
    parent.loop.exec();
    control = {};
    std::printf("%08X\nchanges: %d\n", unsigned(parent.result), changeEntries(*sink.get()));
    return parent.result == 0 ? 0 : 1;
}
