#pragma once

#include "mediafilters/av/handles.h"

namespace mediafilters {

/// How a stream is coded.
struct Coding : Attachment
{
    CodecParametersPtr parameters{notNull(avcodec_parameters_alloc())};
    /// The time of the first sample that its encoder was given.
    Time origin = 0;
    /// Degrees, clockwise, that turn its pictures upright. The pictures that its decoder gives are
    /// upright, and the sizes that a media type of it tells are theirs.
    int uprightTurn = 0;
};

struct CodedPacket : Attachment
{
    PacketPtr packet = makePacket();
    /// Set by encoders, which know their stream headers only once they run.
    std::shared_ptr<const Coding> coding;
};

/// A decoded picture in whatever layout its decoder chose.
struct Picture : Attachment
{
    FramePtr frame;
};

template<typename Kind, typename Carrier>
const Kind* attachmentOf(const Carrier& carrier)
{
    return dynamic_cast<const Kind*>(carrier.attachment.get());
}

} // namespace mediafilters
