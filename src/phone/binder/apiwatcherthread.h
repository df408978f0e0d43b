#pragma once

#include "platform/export.h"

#include <QStringView>

#include <functional>
#include <thread>

namespace phone::binder {

// Signalled from outside the suite, such as by the connectivity layer's installer, to have every
// process let go of the layer's libraries and to have it take them up again.
inline constexpr QStringView kUnloadEvent = u"Global\\9D14093C-8B2C-49aa-A328-35C1BDB2BC15";
inline constexpr QStringView kReloadEvent = u"Global\\8427ACED-9495-4cb7-A13D-B98012DF6654";

/// Waits for the two events on behalf of one family. It misses no signal given after its
/// construction, even one that another process has reset already.
class KAVREL_EXPORT ApiWatcherThread
{
public:
    ApiWatcherThread(std::function<void()> unload, std::function<void()> reload);
    /// Stops the thread and waits for it: a handler that runs finishes first. Its waits are
    /// short (a library's calls in progress are waited for a second at most), so this ends soon.
    ~ApiWatcherThread();

private:
    std::jthread m_thread;
};

} // namespace phone::binder
