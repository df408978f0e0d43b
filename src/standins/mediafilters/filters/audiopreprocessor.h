#pragma once

#include "mediafilters/filters/pcmfilter.h"
#include "mediagraph/interfaces.h"

namespace mediafilters {

/// Resamples and mixes PCM down to what the encoder named by the property "CodecType" takes.
class AudioPreprocessor : public PcmFilter, public IPropertyBag
{
public:
    explicit AudioPreprocessor(const Guid& classId);

    Status Write(std::string_view name, const PropertyValue& value) override;

private:
    bool accepts(const MediaType& type) const override;
    PcmFormat outputFormat() const override;
    Status startStreaming() override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
    Status finish(std::stop_token stop) override;

    std::int32_t m_codecType = 0;
    Resampler m_resampler;
    bool m_hasBegun = false;
};

} // namespace mediafilters
