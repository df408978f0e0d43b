// fenlow_task PROFILE: one synchronisation of the profile's files and folders through FF.Control,
// with a recording sink and a parent window that waits for the task's end. Prints the result of
// the run and the number of change entries that it logged, and exits 0 when the result is 0.

#include "support/engines/recordingsink.h"
#include "support/engines/taskparent.h"

#include "syncapi/taskcontrol.h"

#include "platform/componentfactory.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>

namespace {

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
    support::TaskParentWindow parent;
    control->BeginTask(parent.handle(), arguments[1], 1, 0, sink.get(), nullptr);
    while (!parent.closedDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    control = {};
    std::printf("%08X\nchanges: %d\n", unsigned(parent.result()), changeEntries(*sink.get()));
    return parent.result() == 0 ? 0 : 1;
}
