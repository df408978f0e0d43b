#include "virtualphone/core/liveprocess.h"

#include "platform/processes.h"

#include <unistd.h>

namespace virtualphone {

ProcessMark thisProcess()
{
    // A forked child is another process: where the id changed, the start is read again.
    thread_local ProcessMark known;
    const qint64 id = ::getpid();
    if (known.id != id)
        known = {id, platform::processStartTime(id).value_or(0)};
    return known;
}

bool isAlive(const ProcessMark& process)
{
    return process.id > 0 && platform::processStartTime(process.id) == process.started;
}

} // namespace virtualphone
