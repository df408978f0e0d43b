/*
 * Serves a stream's bytes through a block buffer, so that callers can take single bytes, runs or
 * whole blocks and still step back. Unread bytes lie between m_position and m_fill; when the two
 * are equal the buffer is used up, and the next read refills it or, for a large request, goes past
 * it. The stream itself stands ahead of the reader by the unread bytes, which relative seeks and
 * size counts must allow for. A short or failing read sets m_ended, and nothing more is fetched
 * until a seek clears it.
 */
#include "syncmodel/vobject/stream.h"

#include "syncmodel/vobject/objectcodes.h"

#include <algorithm>
#include <cstring>

namespace syncmodel {

namespace {

/// One read of the stream fills this many bytes of the buffer.
constexpr std::uint32_t kBlockSize = 1024;
/// Bytes of the previous block kept in front of a new one, so that look-ahead is undone inside
/// the buffer.
constexpr std::uint32_t kKeptBytes = 16;

} // namespace

CvStream::CvStream(platform::IComponent* stream)
{
    if (stream)
        m_stream = platform::ComponentPtr<platform::IComponent>(stream).as<platform::IStream>();
}

CvStream::CvStream(platform::IStream* stream)
    : m_stream(stream)
{}

CvStream::~CvStream() = default;

void CvStream::resetState()
{
    m_state = (m_options & VSF_BARE_OBJECTS) ? kContainerLevel : kOutside;
    m_marks = {};
    m_savedState = 0;
    m_otherName.clear();
}

void CvStream::SetOption(std::uint32_t bits, bool on)
{
    if (on)
        m_options |= bits;
    else
        m_options &= ~bits;
    m_state = (m_options & VSF_BARE_OBJECTS) ? kContainerLevel : kOutside;
}

HRESULT CvStream::Rewind()
{
    // The parser state is reset before the stream is looked at, so a reader without one returns to
    // its start too.
    resetState();
    if (!m_stream)
        return S_OK;
    return Seek(0, platform::SeekOrigin::Start);
}

HRESULT CvStream::Seek(std::int64_t offset, platform::SeekOrigin origin)
{
    if (!m_stream)
        return E_FAIL;
    // A relative move counts from the reader's place, not the stream's: with m_fill 1024 and
    // m_position 1000, a move of -2 seeks the stream by -26.
    if (origin == platform::SeekOrigin::Current)
        offset -= std::int64_t(m_fill - m_position);
    m_position = m_fill = 0;
    m_ended = false;
    m_readFailure = S_OK;
    return m_stream->seek(offset, origin);
}

bool CvStream::refill()
{
    if (!m_stream || m_ended)
        return false;
    if (m_buffer.empty())
        m_buffer.resize(kKeptBytes + kBlockSize);
    // The tail of the old block moves to the front, so that stepBack works across the border:
    // after a full first block, bytes 1008 to 1023 go to 0 to 15 and new data start at 16. After a
    // seek m_fill is 0 and nothing is kept.
    const std::uint32_t kept = std::min(kKeptBytes, m_fill);
    std::memmove(m_buffer.data(), m_buffer.data() + m_fill - kept, kept);
    std::uint32_t got = 0;
    const platform::StorageStatus status = m_stream->read(m_buffer.data() + kept, kBlockSize, &got);
    if (status < 0) {
        m_position = m_fill = 0;
        m_ended = true;
        m_readFailure = status;
        return false;
    }
    m_position = kept;
    m_fill = kept + std::min(got, kBlockSize);
    // A short block counts as the end; its bytes are still served, since m_ended only stops
    // further fetching.
    if (got < kBlockSize)
        m_ended = true;
    return m_fill > m_position;
}

int CvStream::readByte(std::uint8_t& byte)
{
    // A failed read is answered again on later calls until a seek; at a plain end m_readFailure is
    // S_OK and the answer is 1.
    if (m_position == m_fill && !refill())
        return failed(m_readFailure) ? m_readFailure : 1;
    byte = m_buffer[m_position++];
    return 0;
}

QByteArrayView CvStream::takeBytesBefore(std::uint8_t stop)
{
    const std::uint32_t buffered = m_fill - m_position;
    if (buffered == 0)
        return {};
    const std::uint8_t* start = m_buffer.data() + m_position;
    const auto* found = static_cast<const std::uint8_t*>(std::memchr(start, stop, buffered));
    // The stop byte itself stays unread. Without one the run ends with the buffer, so a caller
    // must read on and ask again.
    const auto count = found ? std::uint32_t(found - start) : buffered;
    m_position += count;
    return QByteArrayView(reinterpret_cast<const char*>(start), count);
}

QByteArrayView CvStream::takeBytesBeforeAny(const std::array<bool, 256>& stops)
{
    const std::uint8_t* start = m_buffer.data() + m_position;
    const std::uint8_t* end = m_buffer.data() + m_fill;
    const std::uint8_t* at = start;
    while (at != end && !stops[*at])
        ++at;
    m_position += std::uint32_t(at - start);
    return QByteArrayView(reinterpret_cast<const char*>(start), at - start);
}

void CvStream::stepBack(std::uint32_t count)
{
    // Past the kept bytes, or after a direct read has emptied the buffer, only a real seek can go
    // back; it also clears m_ended.
    if (m_position >= count)
        m_position -= count;
    else
        Seek(-std::int64_t(count), platform::SeekOrigin::Current);
}

HRESULT CvStream::ReadBytes(void* buffer, std::uint32_t count, std::uint32_t* got)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t copied = 0;
    while (copied < count) {
        // A large read goes straight to the caller once the buffer is used up.
        if (m_position == m_fill && count - copied >= kBlockSize && m_stream && !m_ended) {
            copied += readDirect(out + copied, count - copied);
            break;
        }
        if (m_position == m_fill && !refill())
            break;
        const std::uint32_t take = std::min(count - copied, m_fill - m_position);
        std::memcpy(out + copied, m_buffer.data() + m_position, take);
        m_position += take;
        copied += take;
    }
    if (got)
        *got = copied;
    return m_readFailure;
}

std::uint32_t CvStream::readDirect(std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t got = 0;
    const platform::StorageStatus status = m_stream->read(out, count, &got);
    // These bytes never entered the buffer, so what it held no longer precedes the stream's
    // position and must not be stepped back into.
    m_position = m_fill = 0;
    if (status < 0)
        m_readFailure = status;
    if (status < 0 || got < count)
        m_ended = true;
    return std::min(got, count);
}

std::uint64_t CvStream::AvailableBytes() const
{
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    if (!m_stream || m_stream->size(size) < 0
        || m_stream->seek(0, platform::SeekOrigin::Current, &position) < 0)
        return 0;
    const std::uint64_t buffered = m_fill - m_position;
    // Unread bytes count on top of what the stream has left: size 5000, stream at 1024 and 924
    // unread give 3976 + 924 = 4900.
    return (m_ended ? 0 : (size > position ? size - position : 0)) + buffered;
}

int CvStream::IsName(const QString& text, const QString& literal)
{
    return !text.isEmpty() && text == literal ? 1 : 0;
}

HRESULT CvStream::Truncate()
{
    if (!m_stream)
        return S_OK;
    const HRESULT result = m_stream->setSize(0);
    // The seek also drops buffered bytes of the old content; the answer is that of setSize alone.
    Seek(0, platform::SeekOrigin::Start);
    return result;
}

} // namespace syncmodel
