#include "inturns.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace benchsupport {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kMostRuns = 1 << 30;

Milliseconds timed(TurnClock clock, const std::function<void()>& work)
{
    return Milliseconds(secondsOn(clock, work) * 1e3);
}

/// What a number of runs took: the runs alone, and with their preparations.
struct Took
{
    Milliseconds running{};
    Milliseconds overall{};
};

/// One size, run once for each sample or often enough for a sample of at least kShortestSample,
/// preparations included, and for timed runs of at least kShortestRunning together.
class Sampler
{
public:
    Sampler(const TurnCase& size, TurnClock clock, TurnSample sample)
        : m_size(size)
        , m_clock(clock)
    {
        if (sample == TurnSample::Single)
            return;
        // The first run also pays for the caches, the page faults and the allocator's growth.
        timeRuns(1);
        int runs = 1;
        Took took = timeRuns(runs);
        while (took.overall < kShortestSample / 10 && runs < kMostRuns / 10) {
            runs *= 10;
            took = timeRuns(runs);
        }
        m_runs = runsForASample(runs, took);
    }

    /// The mean time of one run over a sample, in milliseconds.
    double sample() { return timeRuns(m_runs).running.count() / m_runs; }

private:
    Took timeRuns(int count)
    {
        // Without preparation the runs are timed as one, so that the timer's own cost does not
        // weigh on a task that takes little longer than reading it.
        if (!m_size.prepare) {
            const Milliseconds running = timed(m_clock, [&] {
                for (int index = 0; index < count; ++index)
                    m_size.run();
            });
            return {running, running};
        }
        Took took;
        took.overall = timed(m_clock, [&] {
            for (int index = 0; index < count; ++index) {
                m_size.prepare();
                took.running += timed(m_clock, m_size.run);
            }
        });
        return took;
    }

    static int runsForASample(int runs, const Took& took)
    {
        const Milliseconds overall = std::max(took.overall, Milliseconds(1e-6)) / runs;
        const Milliseconds running = std::max(took.running, Milliseconds(1e-6)) / runs;
        const double wanted = std::max(std::ceil(Milliseconds(kShortestSample) / overall),
                                       std::ceil(Milliseconds(kShortestRunning) / running));
        const double longest = std::max(1.0, std::floor(Milliseconds(kLongestSample) / overall));
        return int(std::clamp(std::min(wanted, longest), 1.0, double(kMostRuns)));
    }

    const TurnCase& m_size;
    TurnClock m_clock;
    int m_runs = 1;
};

/// The middle value; for an even count, the mean of the two in the middle.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double below = *std::max_element(values.begin(), middle);
    return (below + *middle) / 2;
}

/// Takes `small` and `large` once in every iteration of `state`, swapping their order every
/// time so that neither always runs in the other's wake; `ended` closes each iteration.
template<typename Small, typename Large, typename Ended>
void inTurns(benchmark::State& state, const Small& small, const Large& large, const Ended& ended)
{
    bool smallFirst = true;
    for ([[maybe_unused]] auto iteration : state) {
        if (smallFirst) {
            small();
            large();
        } else {
            large();
            small();
        }
        smallFirst = !smallFirst;
        ended();
    }
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

double secondsOn(TurnClock clock, const std::function<void()>& work)
{
    return clock == TurnClock::ThreadCpu ? threadSecondsOf(work) : secondsOf(work);
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadSecondsOf(const std::function<void()>& work)
{
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

namespace {

/// Single runs of both sizes, always the smaller first: each run follows one of the other size, so
/// the smaller never finds its own data in the caches after a run of its own while the larger,
/// which the caches cannot hold, never does. The first pair pays for the page faults and the
/// allocator's growth of both and is not counted.
void compareSingleRuns(benchmark::State& state, const TurnCase& small, const TurnCase& large,
                       TurnClock clock)
{
    Sampler smallSampler(small, clock, TurnSample::Single);
    Sampler largeSampler(large, clock, TurnSample::Single);
    smallSampler.sample();
    largeSampler.sample();
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    std::vector<double> ratios;
    for ([[maybe_unused]] auto iteration : state) {
        const double smallTime = smallSampler.sample();
        const double largeTime = largeSampler.sample();
        smallTimes.push_back(smallTime);
        largeTimes.push_back(largeTime);
        if (smallTime > 0)
            ratios.push_back(largeTime / smallTime);
    }
    state.counters["small_ms"] = median(smallTimes);
    state.counters["large_ms"] = median(largeTimes);
    state.counters["ratio"] = median(ratios);
}

} // namespace

void CompareInTurns(benchmark::State& state, const TurnCase& small, const TurnCase& large,
                    TurnClock clock, TurnSample sample)
{
    if (sample == TurnSample::Single) {
        compareSingleRuns(state, small, large, clock);
        return;
    }
    Sampler smallSampler(small, clock, sample);
    Sampler largeSampler(large, clock, sample);
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    inTurns(
        state, [&] { smallTimes.push_back(smallSampler.sample()); },
        [&] { largeTimes.push_back(largeSampler.sample()); }, [] {});
    const double smallMedian = median(smallTimes);
    const double largeMedian = median(largeTimes);
    state.counters["small_ms"] = smallMedian;
    state.counters["large_ms"] = largeMedian;
    state.counters["ratio"] = smallMedian > 0 ? largeMedian / smallMedian : 0;
}

void CompareInTurns(benchmark::State& state, const std::function<void()>& small,
                    const std::function<void()>& large, TurnClock clock, TurnSample sample)
{
    CompareInTurns(state, TurnCase{{}, small}, TurnCase{{}, large}, clock, sample);
}

void measurePairs(benchmark::State& state, int smaller, int larger, const MeasureOnce& measure)
{
    measure(smaller);
    measure(larger);

    std::vector<double> smallerTimes;
    std::vector<double> largerTimes;
    std::vector<double> ratios;
    inTurns(
        state, [&] { smallerTimes.push_back(measure(smaller)); },
        [&] { largerTimes.push_back(measure(larger)); },
        [&] {
            const double smallerTime = smallerTimes.back();
            const double largerTime = largerTimes.back();
            if (smallerTime > 0)
                ratios.push_back(largerTime / smallerTime);
            state.SetIterationTime(smallerTime + largerTime);
        });
    state.counters["smaller_s"] = median(smallerTimes);
    state.counters["larger_s"] = median(largerTimes);
    state.counters["ratio"] = median(ratios);
}

void TimeAlone(benchmark::State& state, const TurnCase& size)
{
    for (auto _ : state) {
        if (size.prepare) {
            state.PauseTiming();
            size.prepare();
            state.ResumeTiming();
        }
        size.run();
    }
}

} // namespace benchsupport
