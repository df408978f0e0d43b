/*
 * Splits 24 kHz sound into four bands with three stages in a row, each passing on a quarter of its
 * rate, and collects the accents of each band. The number of samples seen is kept across calls, so
 * that the count functions can predict what the next process() yields; it moves on only after a
 * whole block.
 */
#include "tamlin/dsp/tempo/accentqmffloat.h"

namespace tonewell {
namespace {

/// The lowest band gives its first accent as soon as a sample has passed all three splits by four.
constexpr std::int64_t kHeadStart = AccentQmfFloat::kDecimation - 4 * 4 * 4;

// The head start is 192 - 64 = 128, so the first accent is due after 64 samples and the second
// after 256.
std::int64_t accentsAfter(std::int64_t samples)
{
    return (samples + kHeadStart) / AccentQmfFloat::kDecimation;
}

} // namespace

AccentQmfFloat::AccentQmfFloat(IOnsetObserver* observer)
    : m_bands{{{0, observer}, {1, observer}, {2, observer}, {3, observer}}}
{}

void AccentQmfFloat::setSampleRate(trellis::Error& error, double)
{
    error.require(false, trellis::Error::NotSupported);
}

void AccentQmfFloat::setInputRate(trellis::Error& error, double rate)
{
    // A rate of zero or less reports an error and leaves the old rate in place.
    if (!error.require(rate > 0, trellis::Error::InputDomainError))
        return;
    if (rate != kDesignRate) {
        trellis::warning("Tonewell.AccentQmfFloat",
                         "Degraded performance expected, accent filter bank designed for 24.0 kHz "
                         "sample rate\n");
    }
    m_inputRate = rate;
}

std::int64_t AccentQmfFloat::outputCountFor(std::int64_t inputCount) const
{
    return accentsAfter(m_samplesSeen + inputCount) - accentsAfter(m_samplesSeen);
}

std::int64_t AccentQmfFloat::inputCountFor(std::int64_t outputCount) const
{
    if (outputCount <= 0)
        return 0;
    // Inverts accentsAfter(): a new object needs 64 samples for one accent, and 192 more for the
    // next.
    return (accentsAfter(m_samplesSeen) + outputCount) * kDecimation - kHeadStart - m_samplesSeen;
}

void AccentQmfFloat::process(std::span<const std::int16_t> input, Accents& accents)
{
    for (std::vector<float>& band : accents)
        band.clear();
    for (const std::int16_t sample : input)
        push(sample / 32768.0f, accents);
    m_samplesSeen += std::ssize(input);
}

void AccentQmfFloat::push(float sample, Accents& accents)
{
    const auto feed = [&](int band, float value) {
        if (const auto accent = m_bands[band].push(value))
            accents[band].push_back(*accent);
    };

    // Each stage hands its upper part to a band, from the highest down, and passes on the rest.
    int band = AccentBandFloat::kBandCount - 1;
    for (AccentQmfStageFloat& stage : m_stages) {
        const auto split = stage.push(sample);
        // A stage answers every fourth sample only; until then the later stages and lower bands
        // have nothing to do.
        if (!split)
            return;
        feed(band--, split->high);
        sample = split->low;
    }
    // What is left after the last split is the lowest band, which gets one of every 64 input
    // samples.
    feed(0, sample);
}

} // namespace tonewell
