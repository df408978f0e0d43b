#pragma once

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

namespace tonewell {

/// A recursive filter that gives one output for every `decimation` inputs, beginning with the
/// first.
template<std::size_t Order>
class DecimIirFloat
{
public:
    struct Design
    {
        int decimation;
        std::array<double, Order> feedback;
        std::array<double, Order + 1> forward;
    };

    explicit DecimIirFloat(const Design& design)
        : m_design(design)
    {}

    std::optional<float> push(float sample)
    {
        const auto& [decimation, feedback, forward] = m_design;
        const double w =
            std::inner_product(m_state.begin(), m_state.end(), feedback.begin(), double(sample));
        std::optional<float> output;
        if (m_countdown-- == 0) {
            m_countdown = decimation - 1;
            output = float(std::inner_product(m_state.begin(), m_state.end(), forward.begin() + 1,
                                              forward[0] * w));
        }
        std::shift_right(m_state.begin(), m_state.end(), 1);
        m_state.front() = w;
        return output;
    }

    /// The outputs that a whole block gives.
    std::vector<float> process(std::span<const float> block)
    {
        std::vector<float> outputs;
        for (const float sample : block) {
            if (const auto output = push(sample))
                outputs.push_back(*output);
        }
        return outputs;
    }

private:
    Design m_design;
    std::array<double, Order> m_state{}; // the poles lie too close to 1 for single precision
    int m_countdown = 0;
};

} // namespace tonewell
