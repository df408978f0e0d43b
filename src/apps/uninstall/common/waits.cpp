#include "uninstall/common/waits.h"

#include "platform/msi/installer.h"
#include "platform/namedlock.h"
#include "platform/registry.h"

#include <thread>

namespace uninstall {
namespace {

const QString kWaitsKey = QStringLiteral("Software\\Kavrel\\Uninstall");

milliseconds setting(const char* name, milliseconds fallback)
{
    const auto value = platform::Registry::machine().number(kWaitsKey, QString::fromLatin1(name));
    return value ? milliseconds(*value) : fallback;
}

} // namespace

Waits Waits::read(milliseconds installerPause)
{
    Waits waits;
    const auto tries = platform::Registry::machine().number(kWaitsKey, "InstallerTries");
    waits.installerTries = tries ? int(*tries) : waits.installerTries;
    waits.installerPause = setting("InstallerPause", installerPause);
    waits.retryPause = setting("RetryPause", waits.retryPause);
    waits.uninstallerLimit = setting("UninstallerLimit", waits.uninstallerLimit);
    waits.closingPause = setting("ClosingPause", waits.closingPause);
    return waits;
}

void pause(milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

bool isInstallerRunning()
{
    return platform::NamedLock(platform::msi::executeLockName()).isHeld();
}

bool waitForInstaller(const Waits& waits, const std::function<void()>& onBusy)
{
    for (int tries = 0; tries < waits.installerTries && isInstallerRunning(); ++tries) {
        onBusy();
        pause(waits.installerPause);
    }
    return !isInstallerRunning();
}

} // namespace uninstall
