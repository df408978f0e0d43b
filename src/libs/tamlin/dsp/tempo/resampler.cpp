/*
 * Resamples block by block, walking a Q15 read position through the input in fixed steps. The
 * position and the last input sample carry over between blocks, so the output runs on without a
 * seam. The two count methods start from the same position, so their answers hold for the next
 * block and change after each call to process().
 */
#include "tamlin/dsp/tempo/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonewell {
namespace {

constexpr int kFractionBits = 15;
constexpr std::int64_t kOne = 1 << kFractionBits;

std::int64_t stepFor(double inputRate, double outputRate)
{
    // At least 1, because outputCountFor() divides by the step.
    return std::max<std::int64_t>(1, std::llround(kOne * inputRate / outputRate));
}

} // namespace

Resampler::Resampler(double inputRate, double outputRate)
    : m_inputRate(inputRate)
    , m_outputRate(outputRate)
    , m_step(stepFor(inputRate, outputRate))
    , m_position(kOne + std::llround(kOne * std::fmod(m_step / (kOne * std::numbers::pi), 1.0)))
{}

void Resampler::setSampleRate(trellis::Error& error, double rate)
{
    if (error.require(rate > 0, trellis::Error::InputDomainError)) {
        m_outputRate = rate;
        m_step = stepFor(m_inputRate, m_outputRate);
    }
}

void Resampler::setInputRate(trellis::Error& error, double rate)
{
    if (error.require(rate > 0, trellis::Error::InputDomainError)) {
        m_inputRate = rate;
        m_step = stepFor(m_inputRate, m_outputRate);
    }
}

std::int64_t Resampler::outputCountFor(std::int64_t inputCount) const
{
    // Rounds up the number of steps that start before the end of the input. With equal rates and a
    // fresh position of 43198, 100 inputs give 99 outputs, and inputCountFor(99) is 100 again.
    return std::max<std::int64_t>(0, (inputCount * kOne - m_position + m_step - 1) / m_step);
}

std::int64_t Resampler::inputCountFor(std::int64_t outputCount) const
{
    return outputCount > 0 ? (m_position + (outputCount - 1) * m_step) / kOne + 1 : 0;
}

void Resampler::process(std::span<const std::int16_t> input, std::vector<std::int16_t>& output)
{
    output.resize(outputCountFor(std::ssize(input)));
    for (std::int16_t& sample : output) {
        const std::int64_t index = m_position >> kFractionBits;
        const std::int64_t fraction = m_position & (kOne - 1);
        // Index 0 lies between the previous block's last sample and this block's first.
        const int before = index == 0 ? m_lastSample : input[index - 1];
        sample =
            std::int16_t((before * (kOne - fraction) + input[index] * fraction) >> kFractionBits);
        m_position += m_step;
    }
    if (!input.empty())
        m_lastSample = input.back();
    // Makes the position relative to the new last sample. It cannot turn negative, as the loop
    // stops at or past the end of the input.
    m_position -= std::ssize(input) * kOne;
}

} // namespace tonewell
