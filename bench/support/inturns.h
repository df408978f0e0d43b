#pragma once

// The machine's own speed can change twofold from one minute to the next, so a ratio of two
// benchmarks run apart says more about the minute than about the code. Two sizes of one task are
// therefore timed in turns within every iteration, and compared by their medians. A size that
// runs faster than a sample's length is repeated until its sample is long enough to stand well
// above the timer's and the caches' noise.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace benchsupport {

/// One size of the task compared.
struct TurnCase
{
    /// Done before each run and not timed, such as making what the run consumes or letting go
    /// of what the last run made. May be empty.
    std::function<void()> prepare;
    /// What is timed.
    std::function<void()> run;
};

/// How long a sample of each size lasts at least, preparations included: a faster size is run
/// that many times.
inline constexpr std::chrono::milliseconds kShortestSample{30};
/// How long the timed runs of a sample last at least together, unless their preparations would
/// make the sample longer than kLongestSample: a task far faster than its preparation is not
/// left to a few runs that the timer and the caches decide.
inline constexpr std::chrono::milliseconds kShortestRunning{1};
inline constexpr std::chrono::milliseconds kLongestSample{2000};

/// Takes one sample of `small` and of `large` in every iteration of `state`, swapping their order
/// every time so that neither always finds the other's data in the caches, and sets the counters
/// "small_ms" and "large_ms" (the median times of one run) and "ratio" (the larger over the
/// smaller).
void CompareInTurns(benchmark::State& state, const TurnCase& small, const TurnCase& large);
/// The same for sizes that need no preparation.
void CompareInTurns(benchmark::State& state, const std::function<void()>& small,
                    const std::function<void()>& large);

/// Times one size alone, a run in each iteration of `state`, for a profile of that size.
void TimeAlone(benchmark::State& state, const TurnCase& size);

} // namespace benchsupport
