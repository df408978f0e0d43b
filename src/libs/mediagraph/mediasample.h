#pragma once

#include "mediagraph/mediatype.h"

#include <span>

namespace mediagraph {

/// One unit of a stream: bytes in an allocator's buffer, or an attachment.
class KAVREL_EXPORT CMediaSample
{
public:
    explicit CMediaSample(std::span<std::uint8_t> buffer = {});
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;
    virtual ~CMediaSample();

    std::span<std::uint8_t> buffer() const { return m_buffer; }
    /// The filled part of the buffer.
    std::span<const std::uint8_t> bytes() const { return m_buffer.first(length); }

    /// Makes the sample as good as new, with its full length.
    void clear();

    std::size_t length = 0;
    /// Counted from the position that the graph last sought to.
    std::optional<Time> start;
    Time stop = 0;
    bool discontinuity = false;
    /// Set on the first sample after the stream has changed its type.
    std::shared_ptr<const MediaType> newMediaType;
    std::shared_ptr<const Attachment> attachment;

private:
    std::span<std::uint8_t> m_buffer;
};

/// An allocator's sample goes back to it with the last reference.
using SamplePtr = std::shared_ptr<CMediaSample>;

} // namespace mediagraph
