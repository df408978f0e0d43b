#include "inturns.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace benchsupport {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kMostRuns = 1 << 30;

template<typename Work>
Milliseconds timed(const Work& work)
{
    const Clock::time_point start = Clock::now();
    work();
    return Clock::now() - start;
}

/// What a number of runs took: the runs alone, and with their preparations.
struct Took
{
    Milliseconds running{};
    Milliseconds overall{};
};

/// One size, run often enough for a sample of at least kShortestSample, preparations included,
/// and for timed runs of at least kShortestRunning together.
class Sampler
{
public:
    explicit Sampler(const TurnCase& size)
        : m_size(size)
    {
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
            const Milliseconds running = timed([&] {
                for (int index = 0; index < count; ++index)
                    m_size.run();
            });
            return {running, running};
        }
        Took took;
        took.overall = timed([&] {
            for (int index = 0; index < count; ++index) {
                m_size.prepare();
                took.running += timed(m_size.run);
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
    int m_runs = 1;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

void CompareInTurns(benchmark::State& state, const TurnCase& small, const TurnCase& large)
{
    Sampler smallSampler(small);
    Sampler largeSampler(large);
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    bool smallFirst = true;
    for (auto _ : state) {
        if (smallFirst)
            smallTimes.push_back(smallSampler.sample());
        largeTimes.push_back(largeSampler.sample());
        if (!smallFirst)
            smallTimes.push_back(smallSampler.sample());
        smallFirst = !smallFirst;
    }
    const double smallMedian = median(smallTimes);
    const double largeMedian = median(largeTimes);
    state.counters["small_ms"] = smallMedian;
    state.counters["large_ms"] = largeMedian;
    state.counters["ratio"] = smallMedian > 0 ? largeMedian / smallMedian : 0;
}

void CompareInTurns(benchmark::State& state, const std::function<void()>& small,
                    const std::function<void()>& large)
{
    CompareInTurns(state, TurnCase{{}, small}, TurnCase{{}, large});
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
