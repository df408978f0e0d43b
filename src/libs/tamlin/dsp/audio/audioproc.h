#pragma once

#include "tamlin/dsp/audio/polyphaseresampler.h"
#include "tamlin/dsp/audio/upsampler.h"

#include <optional>

namespace tamlin {

struct PcmFormat
{
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;

    bool operator==(const PcmFormat&) const = default;
};

/// Mixes PCM down to 16-bit mono, at the rate it has or at 8000 or 16000 Hz.
class CAudioProc
{
public:
    static bool canConvert(const PcmFormat& input, const PcmFormat& output);

    /// The formats are ones that canConvert() accepts.
    CAudioProc(const PcmFormat& input, const PcmFormat& output);

    /// Converts the next whole sample frames. The result is valid until the next call.
    std::span<const std::int16_t> process(std::span<const std::uint8_t> bytes);

    /// The largest absolute samples so far.
    int inputPeak() const { return m_inputPeak; }
    int outputPeak() const { return m_outputPeak; }

private:
    void mixDown(std::span<const std::uint8_t> bytes);
    int mixFrame(const std::uint8_t* frame);
    void adjustToWorkingRate();
    void upsampleWholeBlocks();

    PcmFormat m_input;
    int m_workingRate; ///< the standard rate that the input is treated as
    std::optional<PolyphaseResampler> m_resampler;
    std::optional<Upsampler> m_upsampler;
    std::vector<std::int16_t> m_mono;
    std::vector<std::int16_t> m_adjusted;
    std::vector<std::int16_t> m_partialBlock;
    std::vector<std::int16_t> m_output;
    std::int16_t m_lastSample = 0;
    int m_inputPeak = 0;
    int m_outputPeak = 0;
};

} // namespace tamlin
