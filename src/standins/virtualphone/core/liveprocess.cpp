#include "virtualphone/core/liveprocess.h"

#include <cerrno>
#include <csignal>

namespace virtualphone {

bool isAlive(qint64 process)
{
    return process > 0 && (::kill(pid_t(process), 0) == 0 || errno == EPERM);
}

} // namespace virtualphone
