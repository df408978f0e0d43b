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

/// What a benchmark's time is read from.
enum class TurnClock {
    /// The time that passes, as the user waits for it.
    Wall,
    /// The processor time of the calling thread: for work that runs on it alone, this leaves out
    /// the time that other programs of a loaded machine hold the processor.
    ThreadCpu,
};

/// How a sample of one size is taken.
enum class TurnSample {
    /// Runs repeated until the sample lasts long enough (see kShortestSample): for a task not far
    /// above the timer's and the caches' noise.
    Repeated,
    /// One run, so that the run of each size follows one of the other and finds little of its own
    /// data in the caches, as a program's single pass over a large input does. The sizes then
    /// alternate strictly, after one pair that is not counted, so that no run follows one of its
    /// own size, and the ratio is the median of the pairs' ratios.
    Single,
};

/// The seconds that `work` takes on `clock`.
double secondsOn(TurnClock clock, const std::function<void()>& work);
/// The seconds that `work` takes, on the wall clock.
double secondsOf(const std::function<void()>& work);
/// The seconds of processor time that `work` takes on the calling thread.
double threadSecondsOf(const std::function<void()>& work);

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

/// Takes one sample of `small` and of `large` in every iteration of `state` and sets the counters
/// "small_ms" and "large_ms" (the median times of one run on `clock`) and "ratio" (the larger
/// over the smaller). Repeated samples swap their order every time, so that neither always finds
/// the other's data in the caches, and the ratio is that of the medians; single runs are taken as
/// `TurnSample::Single` says.
void CompareInTurns(benchmark::State& state, const TurnCase& small, const TurnCase& large,
                    TurnClock clock = TurnClock::Wall, TurnSample sample = TurnSample::Repeated);
/// The same for sizes that need no preparation.
void CompareInTurns(benchmark::State& state, const std::function<void()>& small,
                    const std::function<void()>& large, TurnClock clock = TurnClock::Wall,
                    TurnSample sample = TurnSample::Repeated);

/// One run of work that times itself, at a size; answers the seconds that count, such as those of
/// `secondsOn`, or of a part of the run.
using MeasureOnce = std::function<double(int size)>;

/// Runs `measure` at both sizes in turns, once each in every iteration of `state`, after one pair
/// that is not counted, swapping the order every time. Sets the counters "smaller_s" and
/// "larger_s" (the median seconds of each size) and "ratio" (the median of the pairs' ratios); the
/// iteration's time is that of its pair, for a benchmark that uses manual time.
void measurePairs(benchmark::State& state, int smaller, int larger, const MeasureOnce& measure);

/// Times one size alone, a run in each iteration of `state`, for a profile of that size.
void TimeAlone(benchmark::State& state, const TurnCase& size);

} // namespace benchsupport
