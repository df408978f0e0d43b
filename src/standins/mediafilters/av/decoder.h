#pragma once

#include "mediafilters/av/attachments.h"
#include "mediafilters/av/scaler.h"

namespace mediafilters {

/// Decodes one stream. Damaged packets are passed over, as long as something can be decoded.
class Decoder
{
public:
    static bool exists(const Coding& coding);

    /// `frameTime` stamps pictures that come without a time.
    Status open(const Coding& coding, Time frameTime = 0);
    void close() { m_context.reset(); }

    /// Null marks the end. All frames must be received before the next packet is sent.
    Status send(const AVPacket* packet);

    /// Gives the next frame, with its time in `pts`; for sound that may be AV_NOPTS_VALUE.
    /// Pictures are upright. kFalse when another packet is needed first, or the stream has ended.
    Status receive(FramePtr& frame);

private:
    void stampPicture(AVFrame& frame);

    CodecContextPtr m_context;
    int m_uprightTurn = 0;
    Scaler m_turnScaler;
    Time m_frameTime = 0;
    std::optional<Time> m_lastTime;
    bool m_hasDecoded = false;
    bool m_hasFailed = false;
};

} // namespace mediafilters
