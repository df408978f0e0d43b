/*
 * Times Palisade from its launch to a visible window, and measures the processor time it takes
 * while left alone. Both cases build a Desktop, which has the screen and the seeded phone ready
 * before the program is launched. One launches and ends the program in every iteration, with the
 * ending outside the time; the other launches it once and compares two readings of its processor
 * clock.
 */
#include "palisade/palisadeprogram.h"
#include "platform/resolver.h"
#include "support/phone/virtualphone.h"
#include "support/xserver.h"

#include <QDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

/// Palisade with every installed view and a filled phone, on a screen of its own.
struct Desktop
{
    Desktop()
    {
        screen.useForThisProcess();
        phone.seed(500, 500, 100);
    }

    static QStringList installedPlugins()
    {
        return QDir(platform::suiteFolder() + "/plugins").entryList({"*.so"});
    }

    // Destroyed in reverse order, so the program's object goes before the phone and the screen it
    // uses.
    support::XServer screen;
    support::VirtualPhone phone;
    PalisadeProgram palisade{installedPlugins()};
};

double cpuMilliseconds(qint64 processId)
{
    // The clock covers all threads of the process; 2 s and 500,000,000 ns give 2500.
    clockid_t clock{};
    timespec used{};
    clock_getcpuclockid(pid_t(processId), &clock);
    clock_gettime(clock, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

/// From the start of the process to the visible window; half a second of it is the splash fading.
void startUp(benchmark::State& state)
{
    Desktop desktop;
    for (auto _ : state) {
        desktop.palisade.launch();
        PalisadeProgram::waitForWindow();

        state.PauseTiming();
        desktop.palisade.run({"-k", "", "0"});
        desktop.palisade.waitForExit();
        state.ResumeTiming();
    }
}
BENCHMARK(startUp)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void idle(benchmark::State& state)
{
    constexpr int kSettlingSeconds = 8;
    constexpr int kWatchedSeconds = 5;

    Desktop desktop;
    desktop.palisade.launch();
    PalisadeProgram::waitForWindow();
    QThread::sleep(kSettlingSeconds);

    const double before = cpuMilliseconds(desktop.palisade.processId());
    for (auto _ : state)
        QThread::sleep(kWatchedSeconds);
    state.counters["cpu_ms_per_second"] =
        (cpuMilliseconds(desktop.palisade.processId()) - before) / kWatchedSeconds;
}
// One iteration only, because the counter divides by the seconds of a single sleep.
BENCHMARK(idle)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
