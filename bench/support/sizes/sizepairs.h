#pragma once

// The ratio between two sizes of one piece of work, measured so that the machine's own changes
// of speed, which reach twice from one minute to the next, fall on both sizes alike.

#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

/// One run of the work at a size; answers the seconds that count.
using MeasureOnce = std::function<double(int size)>;

/// Runs the work at both sizes in turn, once in every iteration, after one pair that is not
/// counted; the order changes from pair to pair, so that neither size always runs in the other's
/// wake. Reports the medians of both sizes, in seconds, and the median
/// of the pairs' ratios as the counters "smaller_s", "larger_s" and "ratio"; the iteration's
/// time is that of its pair. The benchmark uses manual time.
void measurePairs(benchmark::State& state, int smaller, int larger, const MeasureOnce& measure);

/// The seconds that `work` takes, on the clock.
double secondsOf(const std::function<void()>& work);
/// The seconds of processor time that `work` takes on the calling thread: for work that runs
/// on it alone, this leaves out the time that other programs of a loaded machine hold it.
double threadSecondsOf(const std::function<void()>& work);

} // namespace benchsupport
