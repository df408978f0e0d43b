#pragma once

#include "mediafilters/av/handles.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <span>

namespace mediafilters {

/// Interleaved signed 16-bit sound.
struct PcmFormat
{
    int channels = 0;
    int rate = 0;

    /// Nothing unless `type` is 16-bit PCM with a usable layout.
    static std::optional<PcmFormat> of(const MediaType& type);

    std::size_t frameSize() const { return std::size_t(channels) * 2; }
    std::int64_t framesIn(Time time) const { return av_rescale(time, rate, kSecond); }
    Time timeOf(std::int64_t frames) const { return av_rescale(frames, kSecond, rate); }

    bool operator==(const PcmFormat&) const = default;
};

/// Turns any sound into one PcmFormat, also when the input changes on the way.
class Resampler
{
public:
    explicit Resampler(PcmFormat output = {});

    // Each appends to `output`.
    Status convert(const AVFrame& frame, std::vector<std::uint8_t>& output);
    Status convert(std::span<const std::uint8_t> pcm, PcmFormat format,
                   std::vector<std::uint8_t>& output);
    Status drain(std::vector<std::uint8_t>& output);

private:
    struct Input
    {
        int sampleFormat = AV_SAMPLE_FMT_NONE;
        int rate = 0;
        int channels = 0;
        std::uint64_t channelMask = 0;

        bool operator==(const Input&) const = default;
    };

    Status prepare(const Input& input);
    Status run(const std::uint8_t** planes, int frames, std::vector<std::uint8_t>& output);

    PcmFormat m_output;
    Input m_input;
    std::unique_ptr<SwrContext, FreeByAddress<swr_free>> m_context;
};

} // namespace mediafilters
