#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace tonewell {

/// The middle value, or the mean of the two middle ones; 0 when there are no values.
inline double median(std::span<const double> values)
{
    if (values.empty())
        return 0;

    std::vector<double> work(values.begin(), values.end());
    const auto middle = work.begin() + std::ssize(work) / 2;
    std::nth_element(work.begin(), middle, work.end());
    if (work.size() % 2 != 0)
        return *middle;
    return (*std::max_element(work.begin(), middle) + *middle) / 2;
}

} // namespace tonewell
