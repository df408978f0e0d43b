/*
 * Times tempo analysis of a 120-second click track made once outside the timed loop; each
 * iteration configures a new tracker, starts it and hands it the whole sound in one call.
 */
#include "tamlin/dsp/signals.h"
#include "tamlin/dsp/tempo/betatracker.h"

#include <benchmark/benchmark.h>

namespace {

struct Unobserved : tonewell::MProgressNotifier
{
    void progress() override {}
};

/// "realTime" is the seconds of sound for each second of work; it should stay above 50.
void analyzeTempo(benchmark::State& state)
{
    constexpr int kRate = 44100;
    constexpr double kSeconds = 120;
    const auto sound = tamlin::test::clickTrack(120, kRate, kSeconds);

    for (auto _ : state) {
        Unobserved notifier;
        trellis::Error error;
        tonewell::BetaTracker tracker(notifier);
        tracker.setSampleRate(error, kRate);
        tracker.setBlockSize(error, 4096);
        tracker.start(error);
        tracker.process(error, sound);
    }
    // The library multiplies this by the iterations and divides by the CPU time: 10 iterations in
    // 20 s give 120 * 10 / 20 = 60.
    state.counters["realTime"] = {kSeconds, benchmark::Counter::kIsIterationInvariantRate};
}
BENCHMARK(analyzeTempo)->Unit(benchmark::kMillisecond);

} // namespace
