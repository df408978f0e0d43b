#pragma once

#include "mediafilters/av/resampler.h"
#include "mediafilters/filters/streamfilter.h"

namespace mediafilters {

/// A transform whose output is an unbroken run of 16-bit PCM, sent in buffers of equal length.
class PcmFilter : public TransformFilter
{
protected:
    using TransformFilter::TransformFilter;

    virtual PcmFormat outputFormat() const = 0;

    /// Begins a new run, whose first sample has the time `start`.
    void beginOutput(Time start);
    /// Where a subclass appends its sound.
    std::vector<std::uint8_t>& pendingOutput() { return m_pending; }
    /// Sends as many whole buffers as are pending.
    Status sendOutput(std::stop_token stop);

    /// Sends the rest, then the end of the stream.
    Status finish(std::stop_token stop) override;

private:
    std::vector<MediaType> outputTypes() const override;
    AllocatorProperties outputBuffers() const override;

    Status send(std::span<const std::uint8_t> pcm, std::stop_token stop);

    std::vector<std::uint8_t> m_pending;
    Time m_start = 0;
    std::int64_t m_framesSent = 0;
};

} // namespace mediafilters
