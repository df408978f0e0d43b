#pragma once

#include "mediafilters/av/attachments.h"

#include <functional>

namespace mediafilters {

/// `type` marked as coded by `codec`: what an encoder offers before it is open and knows its stream
/// headers.
MediaType codedAs(MediaType type, AVCodecID codec);

/// Encodes one stream into packets that are stamped in graph time and carry their Coding.
class Encoder
{
public:
    using Deliver = std::function<Status(std::shared_ptr<const CodedPacket>)>;

    /// `configure` sets the context up. `origin` is the time of the first input.
    Status open(const char* codecName, Time origin,
                const std::function<void(AVCodecContext&)>& configure);
    void close() { m_context.reset(); }
    bool isOpen() const { return m_context != nullptr; }
    const AVCodecContext& context() const { return *m_context; }

    /// The frame's time counts from the origin, in the context's time base. Null marks the end.
    /// Stops at the first delivery that does not answer kOk.
    Status encode(const AVFrame* frame, const Deliver& deliver);

private:
    CodecContextPtr m_context;
    std::shared_ptr<Coding> m_coding;
};

} // namespace mediafilters
