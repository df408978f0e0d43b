#include "inturns.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

namespace {

double millisecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

void CompareInTurns(benchmark::State& state, const std::function<void()>& small,
                    const std::function<void()>& large)
{
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    bool smallFirst = true;
    for (auto _ : state) {
        if (smallFirst)
            smallTimes.push_back(millisecondsOf(small));
        largeTimes.push_back(millisecondsOf(large));
        if (!smallFirst)
            smallTimes.push_back(millisecondsOf(small));
        smallFirst = !smallFirst;
    }
    const double smallMedian = median(smallTimes);
    const double largeMedian = median(largeTimes);
    state.counters["small_ms"] = smallMedian;
    state.counters["large_ms"] = largeMedian;
    state.counters["ratio"] = smallMedian > 0 ? largeMedian / smallMedian : 0;
}

} // namespace benchsupport
