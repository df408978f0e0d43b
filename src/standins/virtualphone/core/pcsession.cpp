#include "virtualphone/core/pcsession.h"

#include "virtualphone/core/handleticket.h"

#include <algorithm>

namespace virtualphone {

bool isInPcSession(const QString& serial)
{
    return std::ranges::any_of(openHandles(serial), [](const OpenHandle& handle) {
        return handle.kind == QLatin1String(kPcSessionKind);
    });
}

} // namespace virtualphone
