#pragma once

#include "tamlin/dsp/tempo/tempogrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

namespace tonewell {

/// A resonator that builds up whatever repeats after its delay.
class CombFilter
{
public:
    /// Clears the line. The output halves in a third of a second, whatever the delay.
    void reset(int delay)
    {
        m_alpha = std::pow(0.5, 3 * delay / kAccentRate);
        m_line.assign(delay, 0);
    }

    double alpha() const { return m_alpha; }

    AccentFrame filter(AccentFrame values)
    {
        for (double& value : values) {
            value = (1 - m_alpha) * value + m_line.front();
            m_line.pop_front();
            m_line.push_back(m_alpha * value);
        }
        return values;
    }

    /// After how many more samples the largest stored value comes out.
    int peak() const { return int(std::ranges::max_element(m_line) - m_line.begin()); }

    /// Writes the stored values as one line to the standard output.
    void dump() const
    {
        for (const double value : m_line)
            std::printf("%g ", value);
        std::putchar('\n');
    }

private:
    double m_alpha = 0;
    std::deque<double> m_line{0.0};
};

} // namespace tonewell
