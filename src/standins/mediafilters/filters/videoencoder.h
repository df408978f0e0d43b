#pragma once

#include "mediafilters/av/encoder.h"
#include "mediafilters/filters/picturefilter.h"
#include "mediafilters/filters/stage.h"
#include "mediagraph/interfaces.h"

namespace mediafilters {

/// Encodes raw video as H.263 or H.264 Baseline, as its class id says.
///
/// It first drops the frames that the target rate has no room for, then scales on one thread and
/// encodes on another. A size or a rate that is not set is the source's.
class VideoEncoder : public TransformFilter, public IPropertyBag
{
public:
    struct Settings
    {
        double width = 0;
        double height = 0;
        double bitRate = 56000;
        double frameRate = 0;
    };

    explicit VideoEncoder(const Guid& classId);

    Status Write(std::string_view name, const PropertyValue& value) override;

private:
    bool accepts(const MediaType& type) const override;
    std::vector<MediaType> outputTypes() const override;
    Status startStreaming() override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
    Status finish(std::stop_token stop) override;
    void stopStreaming() override;

    bool isH263() const { return GetClassID() == classes::kH263Encoder; }
    PictureFormat targetFormat() const;
    void chooseFrameRate();
    std::int64_t encoderTime(Time time) const;
    void configure(AVCodecContext& context, const AVFrame& first) const;

    Status scale(const FramePtr& frame, std::stop_token stop);
    Status encode(const FramePtr& frame, std::stop_token stop);

    Settings m_settings;

    // Fixed for a run.
    PictureFormat m_format;
    AVRational m_frameRate = {};
    bool m_keepsTimes = false;
    std::optional<Time> m_origin;

    std::int64_t m_lastEncoderTime = -1;
    Scaler m_scaler;
    Encoder m_encoder;
    Stage<FramePtr> m_encoding;
    Stage<FramePtr> m_scaling;
};

} // namespace mediafilters
