#pragma once

#include "mediafilters/av/encoder.h"
#include "mediafilters/av/resampler.h"
#include "mediafilters/filters/streamfilter.h"
#include "mediagraph/interfaces.h"

namespace mediafilters {

/// The format closest to `format` that the encoder of `codecType` takes.
PcmFormat nearestEncodable(std::int32_t codecType, PcmFormat format);

/// Encodes 16-bit PCM as AMR-NB, AMR-WB or AAC-LC, as its class id says.
class AudioEncoder : public TransformFilter, public IPropertyBag
{
public:
    struct Codec;
    struct Settings
    {
        double bitRate = 0;
        double highEfficiency = 0;
    };

    explicit AudioEncoder(const Guid& classId);

    Status Write(std::string_view name, const PropertyValue& value) override;

private:
    bool accepts(const MediaType& type) const override;
    std::vector<MediaType> outputTypes() const override;
    Status startStreaming() override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
    Status finish(std::stop_token stop) override;
    void stopStreaming() override;

    void configure(AVCodecContext& context) const;
    std::size_t bytesPerFrame() const;
    Status encode(std::span<const std::uint8_t> pcm);
    Status submit(const AVFrame* frame);

    const Codec& m_codec;
    Settings m_settings;
    PcmFormat m_format;
    Encoder m_encoder;
    std::vector<std::uint8_t> m_pending;
    std::int64_t m_samplesEncoded = 0;
};

} // namespace mediafilters
