// The window on the stream: moving it, reading from it and writing through it.

#include "tamlin/io/mcuio.h"

#include "tamlin/base/enginethread.h"
#include "tamlin/base/exception.h"

#include <QtEndian>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tamlin {
namespace {

constexpr std::int64_t kSmallestCapacity = 1024;

} // namespace

// In Write mode the window holds only what was written, so nothing is loaded from the file.
bool mcuIO::readsFile() const
{
    return m_file >= 0 && m_mode != Mode::Write;
}

// Keeps the stream position while the window moves under it: with the window at 1000 and m_pos
// 300, loading at 1200 makes m_pos 100. m_pos may therefore end up negative or past the loaded
// bytes.
void mcuIO::loadWindow(std::int64_t start)
{
    EngineThread::throwIfCancelled();
    // Pending bytes belong to the old window, so they must go out before m_bufferStart changes and
    // the buffer is overwritten. The count is cleared first, so a failed flush is not repeated.
    writeToFile(m_buffer.data(), std::exchange(m_unwritten, 0), m_bufferStart);
    m_pos += m_bufferStart - start;
    m_bufferStart = start;
    m_valid = 0;
    // One pread may deliver less than asked for, hence the loop. A count of 0 means the file ends
    // before m_length.
    while (readsFile() && m_valid < capacity() && start + m_valid < m_length) {
        const ssize_t count =
            ::pread(m_file, m_buffer.data() + m_valid, capacity() - m_valid, start + m_valid);
        if (count == 0)
            break;
        if (count > 0)
            m_valid += count;
        else if (errno != EINTR)
            throw FatalException("mcuIO: read failed");
    }
}

// Unlike loadWindow(), this also moves the stream position, to `start`.
void mcuIO::moveWindow(std::int64_t start)
{
    loadWindow(start);
    m_pos = 0;
}

std::int64_t mcuIO::ensureCapacity(std::int64_t size)
{
    size = std::max(size, kSmallestCapacity);
    if (size <= capacity())
        return capacity();
    try {
        m_buffer.resize(static_cast<std::size_t>(size));
    } catch (const std::exception&) {
        throw OutOfResourceException("mcuIO: buffer realloc fails");
    }
    // The start is unchanged, so m_pos stays right; pending writes are flushed on the way.
    if (readsFile())
        loadWindow(m_bufferStart);
    return capacity();
}

std::int64_t mcuIO::refill()
{
    // A mark beyond the position would put the position in front of the window, so it is ignored.
    // Without a usable mark nothing is loaded and the caller gets what is left.
    if (readsFile() && m_mark >= 0 && m_mark <= position())
        loadWindow(m_mark);
    return available();
}

bool mcuIO::read()
{
    if (m_mode == Mode::Write)
        throw FatalException("mcuIO: read called with !in stream");
    if (!readsFile())
        return false;
    const std::int64_t offset = m_pos;
    loadWindow(m_bufferStart + m_valid);
    // Keeps the offset within the buffer, not the stream position: from offset 0 in a window of
    // 1024 bytes at 0, the position becomes 1024.
    m_pos = offset;
    return true;
}

std::int64_t mcuIO::seek(std::int64_t position)
{
    // m_length grows only on a flush, so bytes still waiting in the buffer are counted as well.
    if (!hasStream() || position < 0 || position > std::max(m_length, m_bufferStart + m_unwritten))
        return -1;
    if (m_file < 0)
        return available();

    if (m_mark == kNoMark) {
        moveWindow(position);
    } else if (position < m_bufferStart) {
        // Moves back only if the mark still falls inside the new window. With a capacity of 1024
        // and the mark at 5000, 4500 is accepted, while 3000 leaves the position as it was.
        if (position <= m_mark && m_mark - position < capacity())
            moveWindow(position);
    } else {
        // Slides the window up to the mark first, which may bring the target within reach. If it
        // does not, the position stays.
        if (position > m_bufferStart + capacity() && m_mark != m_bufferStart)
            refill();
        if (position >= m_bufferStart && position <= m_bufferStart + capacity())
            m_pos = position - m_bufferStart;
    }
    return available();
}

std::int64_t mcuIO::skip(std::int64_t offset)
{
    // Landing exactly at the end of the loaded bytes goes through seek() too, which without a mark
    // loads the window that follows.
    if (m_pos + offset < 0 || m_pos + offset >= m_valid)
        return seek(position() + offset);
    m_pos += offset;
    return available();
}

bool mcuIO::tryGetByte(std::uint8_t& byte)
{
    if (available() < 1 && refill() < 1)
        return false;
    byte = m_buffer[m_pos++];
    return true;
}

std::uint8_t mcuIO::getByte()
{
    std::uint8_t byte = 0;
    if (!tryGetByte(byte))
        throw OutOfResourceException("mcuIO: getByte overrun");
    return byte;
}

void mcuIO::require(std::int64_t count)
{
    // Only a mark lets refill() load more, so without one this throws even if the file goes on.
    // The position is unchanged by a failure.
    if (count < 0 || (available() < count && refill() < count))
        throw OutOfResourceException("mcuIO: readByte overrun");
}

std::int64_t mcuIO::peekBytes(void* destination, std::int64_t count)
{
    require(count);
    std::copy_n(m_buffer.data() + m_pos, count, static_cast<std::uint8_t*>(destination));
    return count;
}

std::int64_t mcuIO::readBytes(void* destination, std::int64_t count)
{
    peekBytes(destination, count);
    m_pos += count;
    return count;
}

std::uint16_t mcuIO::readUInt16()
{
    std::uint8_t bytes[2];
    readBytes(bytes, sizeof bytes);
    return qFromBigEndian<std::uint16_t>(bytes);
}

std::uint32_t mcuIO::readUInt32()
{
    std::uint8_t bytes[4];
    readBytes(bytes, sizeof bytes);
    return qFromBigEndian<std::uint32_t>(bytes);
}

// A negative `offset` looks back at bytes already passed. The range must be loaded entirely, or
// the result is null. Reloading or growing the buffer makes the pointer stale.
const std::uint8_t* mcuIO::bytePointer(std::int64_t offset, std::int64_t count) const
{
    const std::int64_t start = m_pos + offset;
    return start >= 0 && count >= 0 && start + count <= m_valid ? m_buffer.data() + start : nullptr;
}

bool mcuIO::tryCheckByte(std::int64_t offset, std::uint8_t& byte) const
{
    const std::uint8_t* found = bytePointer(offset, 1);
    if (found)
        byte = *found;
    return found != nullptr;
}

std::uint8_t mcuIO::checkByte(std::int64_t offset) const
{
    std::uint8_t byte = 0;
    if (!tryCheckByte(offset, byte))
        throw OutOfResourceException("mcuIO: checkByte out of the segment");
    return byte;
}

void mcuIO::writeToFile(const void* source, std::int64_t count, std::int64_t offset)
{
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    // With a count of 0 the file is not touched, which lets loadWindow() flush unconditionally
    // even without one.
    for (std::int64_t done = 0; done < count;) {
        const ssize_t written = ::pwrite(m_file, bytes + done, count - done, offset + done);
        if (written > 0)
            done += written;
        else if (written == 0 || errno != EINTR)
            throw OutOfResourceException("mcuIO: write failed");
        m_length = std::max(m_length, offset + done);
    }
}

void mcuIO::write()
{
    if (m_mode == Mode::Read || m_file < 0)
        throw FatalException("mcuIO: write called with !out stream");
    // The flush happens inside loadWindow(); afterwards the window begins at the position.
    moveWindow(position());
}

void mcuIO::writeBytes(const void* source, std::int64_t count)
{
    // What lies between the loaded bytes and the position is not the file's, so it goes no further.
    if (m_mode == Mode::Read || count > capacity() - m_pos || (readsFile() && m_pos > m_valid))
        write();
    // Too large to buffer, so it goes directly to the file. The write() above has already flushed
    // earlier bytes, which keeps the order.
    if (count > capacity()) {
        writeToFile(source, count, position());
        moveWindow(position() + count);
        return;
    }
    std::copy_n(static_cast<const std::uint8_t*>(source), count, m_buffer.data() + m_pos);
    m_pos += count;
    m_valid = std::max(m_valid, m_pos);
    // Counted from the buffer's start: writing 4 bytes at offset 100 makes it 104, so a flush also
    // puts back the 100 bytes before them.
    if (m_file >= 0)
        m_unwritten = std::max(m_unwritten, m_pos);
}

void mcuIO::writeByte(std::uint8_t byte)
{
    writeBytes(&byte, 1);
}

void mcuIO::writeUInt32(std::uint32_t value)
{
    const std::uint32_t stored = qToLittleEndian(value);
    writeBytes(&stored, sizeof stored);
}

std::int64_t mcuIO::copyFrom(mcuIO& source, std::int64_t count)
{
    // With a buffer at least as large as the source's, a full source window can be taken over in
    // one piece.
    ensureCapacity(source.capacity());
    std::int64_t copied = 0;
    while (copied < count) {
        // The source's window moves on only once it is used up, and without regard to its mark.
        if (source.available() <= 0 && source.readsFile())
            source.moveWindow(source.position());
        const std::int64_t piece = std::min(source.available(), count - copied);
        if (piece <= 0)
            break;
        writeBytes(source.bytePointer(0, piece), piece);
        source.m_pos += piece;
        copied += piece;
    }
    return copied;
}

void mcuIO::pushdata(const void* source, std::int64_t count)
{
    // The buffer does not grow here, so ensureCapacity() has to come first for larger pieces.
    if (count < 0 || count > capacity())
        throw FatalException("mcuIO: pushdata exceeds initialized buffersize");
    std::copy_n(static_cast<const std::uint8_t*>(source), count, m_buffer.data());
    m_valid = count;
}

} // namespace tamlin
