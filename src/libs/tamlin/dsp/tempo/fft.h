#pragma once

#include <complex>
#include <span>
#include <vector>

namespace tonewell {

using Complex = std::complex<double>;

/// A radix-2 transform in place. Neither direction scales.
class Fft
{
public:
    /// The size is the smallest power of two that is not below `minimumSize`.
    explicit Fft(std::size_t minimumSize);

    std::size_t size() const { return m_size; }
    void forward(std::span<Complex> values) const;
    void inverse(std::span<Complex> values) const;

    /// The size() / 2 + 1 bins of up to size() real values, which are padded with zeros.
    std::vector<Complex> forwardReal(std::span<const double> values) const;
    /// The size() real values that have those bins.
    std::vector<double> inverseReal(std::span<const Complex> bins) const;

private:
    std::size_t m_size;
    std::vector<Complex> m_twiddles;
};

} // namespace tonewell
