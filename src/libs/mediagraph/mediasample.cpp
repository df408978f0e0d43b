/*
 * Wraps a buffer that the sample does not own, and resets every public field so that the sample
 * can be used again.
 */
#include "mediagraph/mediasample.h"

namespace mediagraph {

CMediaSample::CMediaSample(std::span<std::uint8_t> buffer)
    : length(buffer.size())
    , m_buffer(buffer)
{}

CMediaSample::~CMediaSample() = default;

void CMediaSample::clear()
{
    length = m_buffer.size();
    start.reset();
    stop = 0;
    discontinuity = false;
    newMediaType.reset();
    attachment.reset();
}

} // namespace mediagraph
