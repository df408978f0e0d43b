/*
 * Times a caller's work at two sizes in alternating order and reports medians through the
 * benchmark's counters. measurePairs relies on the seconds that `measure` returns, which the
 * caller can get from secondsOf or threadSecondsOf; it reads no clock itself.
 */
#include "sizes/sizepairs.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace benchsupport {

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // nth_element puts in place only the value at `middle`, with nothing larger before it. For 4,
    // 1, 3, 2 that value is 3, the largest before it is 2, and the median is 2.5. The vector is a
    // copy, so the caller's order survives.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double below = *std::max_element(values.begin(), middle);
    return (below + *middle) / 2;
}

} // namespace

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadSecondsOf(const std::function<void()>& work)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
    };
    const double start = now();
    work();
    return now() - start;
}

void measurePairs(benchmark::State& state, int smaller, int larger, const MeasureOnce& measure)
{
    measure(smaller);
    measure(larger);

    std::vector<double> smallerTimes;
    std::vector<double> largerTimes;
    std::vector<double> ratios;
    bool smallerFirst = true;
    for ([[maybe_unused]] auto iteration : state) {
        double smallerTime = 0;
        double largerTime = 0;
        if (smallerFirst) {
            smallerTime = measure(smaller);
            largerTime = measure(larger);
        } else {
            largerTime = measure(larger);
            smallerTime = measure(smaller);
        }
        smallerFirst = !smallerFirst;
        smallerTimes.push_back(smallerTime);
        largerTimes.push_back(largerTime);
        // A pair whose smaller time is zero gives no ratio, which avoids a division by zero, but
        // its times still count in both medians. If no pair gives a ratio, the median of the empty
        // list reports 0.
        if (smallerTime > 0)
            ratios.push_back(largerTime / smallerTime);
        state.SetIterationTime(smallerTime + largerTime);
    }
    state.counters["smaller_s"] = median(smallerTimes);
    state.counters["larger_s"] = median(largerTimes);
    state.counters["ratio"] = median(ratios);
}

} // namespace benchsupport
