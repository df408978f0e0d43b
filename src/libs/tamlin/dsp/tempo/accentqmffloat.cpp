#include "tamlin/dsp/tempo/accentqmffloat.h"

#include "tamlin/dsp/tempo/error.h"

namespace tonewell {

AccentQmfFloat::AccentQmfFloat(IOnsetObserver* observer)
    : m_bands{{{0, observer}, {1, observer}, {2, observer}, {3, observer}}}
{}

void AccentQmfFloat::setInputRate(double rate)
{
    if (rate != kDesignRate) {
        trellis::warning("Tonewell.AccentQmfFloat",
                         "Degraded performance expected, accent filter bank designed for 24.0 kHz "
                         "sample rate\n");
    }
    m_inputRate = rate;
}

void AccentQmfFloat::process(std::span<const std::int16_t> input, Accents& accents)
{
    for (std::vector<float>& band : accents)
        band.clear();
    for (const std::int16_t sample : input)
        push(sample / 32768.0f, accents);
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
        if (!split)
            return;
        feed(band--, split->high);
        sample = split->low;
    }
    feed(0, sample);
}

} // namespace tonewell
