#pragma once

#include "mediafilters/av/decoder.h"
#include "mediafilters/av/pcmtimeline.h"
#include "mediafilters/filters/pcmfilter.h"

namespace mediafilters {

/// Decodes the file source's sound into 16-bit PCM, on the source's thread.
class AudioDecoder : public PcmFilter
{
public:
    explicit AudioDecoder(const Guid& classId);

private:
    bool accepts(const MediaType& type) const override;
    PcmFormat outputFormat() const override;
    Status startStreaming() override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
    Status finish(std::stop_token stop) override;
    void stopStreaming() override;

    Status decode(const AVPacket* packet, std::stop_token stop);

    Decoder m_decoder;
    PcmTimeline m_timeline;
};

} // namespace mediafilters
