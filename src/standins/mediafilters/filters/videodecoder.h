/*
 * Declares a filter that pairs a decoder with the queue and thread that feed it.
 */
#pragma once

#include "mediafilters/av/decoder.h"
#include "mediafilters/filters/picturefilter.h"
#include "mediafilters/filters/stage.h"

namespace mediafilters {

/// Decodes the file source's video on a thread of its own.
class VideoDecoder : public PictureFilter
{
public:
    explicit VideoDecoder(const Guid& classId);

private:
    bool accepts(const MediaType& type) const override;
    Status startStreaming() override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
    Status finish(std::stop_token stop) override;
    void stopStreaming() override;

    Status decode(const SamplePtr& sample, std::stop_token stop);
    Status deliverFrames(std::stop_token stop);

    Decoder m_decoder;
    // Declared after m_decoder, so it is destroyed first and its thread has ended before the
    // decoder goes.
    Stage<SamplePtr> m_decoding;
};

} // namespace mediafilters
