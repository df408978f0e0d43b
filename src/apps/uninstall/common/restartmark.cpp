#include "uninstall/common/restartmark.h"

#include "platform/registry.h"

namespace uninstall {

bool markPendingRestart(const QString& name)
{
    const QString runOnce = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
    const platform::Registry machine = platform::Registry::machine();
    if (!machine.hasKey(runOnce))
        return false;
    return machine.createKey(runOnce + '\\' + name, platform::Registry::Lifetime::Volatile);
}

} // namespace uninstall
