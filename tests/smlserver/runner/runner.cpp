// sml_task_run PROFILE SERIAL: one task of the profile through Synch.Control with the
// virtual phone's sync agent, in a process of its own, for the tests that end it midway. Prints
// the results of the task's finished and close-down messages and exits 0 when all are 0.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr std::int16_t kVersion = 0x12;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: sml_task_run PROFILE SERIAL\n");
        return 2;
    }
    const std::u16string serial = arguments[2].toStdU16String();
    smlservertest::AgentTransport transport(serial.c_str(), kVersion, true);
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    const smlservertest::TaskResults task =
        smlservertest::runTask(arguments[1], transport, sink.get());
    bool succeeded = !task.closedDown.empty();
    for (const std::int64_t result : task.inOrder) {
        std::printf("%08llX\n", static_cast<unsigned long long>(result));
        succeeded = succeeded && result == 0;
    }
    return succeeded ? 0 : 1;
}
