#pragma once

#include <chrono>
#include <functional>

namespace uninstall {

using std::chrono::milliseconds;

/// How long the uninstallers wait. Each value can be set in the machine registry under
/// "Software\Kavrel\Uninstall", in milliseconds, and otherwise has the value given here.
struct Waits
{
    /// Tries while the installer runs, and the pause between two of them.
    int installerTries = 60;
    milliseconds installerPause{1000};
    /// Between two tries of a removal that another installation holds up.
    milliseconds retryPause{1000};
    /// For an old product's own uninstaller, where there is a limit.
    milliseconds uninstallerLimit{60000};
    /// Before the program ends.
    milliseconds closingPause{3000};

    /// The registry's values over these, with `installerPause` as the program's own default.
    static Waits read(milliseconds installerPause);
};

void pause(milliseconds duration);

/// Whether an install, repair or removal runs now, on this machine.
bool isInstallerRunning();

/// Waits while an installation runs, at most `waits.installerTries` times, calling `onBusy`
/// before each pause. False when it still runs after that.
bool waitForInstaller(const Waits& waits, const std::function<void()>& onBusy);

} // namespace uninstall
