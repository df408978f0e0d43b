#pragma once

// The machine's own speed can change twofold from one minute to the next, so a ratio of two
// benchmarks run apart says more about the minute than about the code. Two sizes of one task are
// therefore timed in turns within every iteration, and compared by their medians.

#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

/// Runs `small` and `large` once each in every iteration of `state`, swapping their order every
/// time so that neither always finds the other's data in the caches, and sets the counters
/// "small_ms" and "large_ms" (the median times) and "ratio" (the larger over the smaller).
void CompareInTurns(benchmark::State& state, const std::function<void()>& small,
                    const std::function<void()>& large);

} // namespace benchsupport
