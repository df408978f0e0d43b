#include "uninstall/common/uninstallcommand.h"

#include "platform/commandline.h"

namespace uninstall {

platform::ProgramRun runUninstallCommand(const QString& command, std::chrono::milliseconds limit)
{
    return platform::runProgram(platform::splitCommandLine(command), limit);
}

} // namespace uninstall
