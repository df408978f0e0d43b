#include "tamlin/dsp/tempo/chirpztransform.h"

#include <numbers>

namespace tonewell {
namespace {

Complex rotation(double cycles)
{
    return std::polar(1.0, 2 * std::numbers::pi * cycles);
}

} // namespace

ChirpZTransform::ChirpZTransform(std::size_t length, std::size_t outputs, double start, double step)
    : m_fft(length + outputs - 1)
    , m_chirpSpectrum(m_fft.size())
{
    const auto chirp = [step](std::size_t k) { return rotation(step * double(k * k) / 2); };

    for (std::size_t k = 0; k < length; ++k) {
        m_inputWeights.push_back(std::conj(rotation(start * double(k)) * chirp(k)));
        m_chirpSpectrum[(m_fft.size() - k) % m_fft.size()] = chirp(k);
    }
    for (std::size_t k = 0; k < outputs; ++k) {
        m_outputWeights.push_back(std::conj(chirp(k)) / double(m_fft.size()));
        m_chirpSpectrum[k] = chirp(k);
    }
    m_fft.forward(m_chirpSpectrum);
}

std::vector<Complex> ChirpZTransform::compute(std::span<const double> input) const
{
    std::vector<Complex> work(m_fft.size());
    for (std::size_t k = 0; k < m_inputWeights.size(); ++k)
        work[k] = input[k] * m_inputWeights[k];

    m_fft.forward(work);
    for (std::size_t k = 0; k < work.size(); ++k)
        work[k] *= m_chirpSpectrum[k];
    m_fft.inverse(work);

    work.resize(m_outputWeights.size());
    for (std::size_t k = 0; k < work.size(); ++k)
        work[k] *= m_outputWeights[k];
    return work;
}

} // namespace tonewell
