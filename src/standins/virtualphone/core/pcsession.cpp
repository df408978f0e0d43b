/*
 * Looks for a session among the handle tickets of the phone, which lie in files, and counts only
 * those that carry the caller's process id.
 */
#include "virtualphone/core/pcsession.h"

#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/liveprocess.h"

#include <algorithm>

namespace virtualphone {

bool isInOwnPcSession(const QString& serial)
{
    const qint64 caller = thisProcess().id;
    return std::ranges::any_of(openHandles(serial), [&](const OpenHandle& handle) {
        return handle.process == caller && handle.kind == QLatin1String(kPcSessionKind);
    });
}

} // namespace virtualphone
