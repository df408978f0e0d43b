/*
 * Reads, writes and seeks in a byte array that the caller passes to each call, while the cursor
 * itself keeps the position and the size limit. A result of 0 means success. Transfers first
 * report a count of zero, so a call that fails leaves no stale count, and they move the position
 * only once the bytes are in place. The position may lie beyond the end, and the next write fills
 * the gap with zeros.
 */
#include "platform/storage/bytecursor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace platform {

namespace {

void report(std::uint32_t* done, std::uint32_t count)
{
    if (done)
        *done = count;
}

/// Qt sizes are signed; the cap keeps every size below here representable.
constexpr std::uint64_t kLargestByteArray = std::numeric_limits<qsizetype>::max() / 2;

/// Makes room up to `end`: only a gap that a seek left beyond the old end is zeroed, since the
/// write fills the rest at once, and a large photo would otherwise be written twice.
void growFor(QByteArray& bytes, std::uint64_t end, std::uint64_t position)
{
    const qsizetype oldSize = bytes.size();
    if (end <= std::uint64_t(oldSize))
        return;
    bytes.resize(qsizetype(end));
    // With 10 bytes, a position of 14 and an end of 18, bytes 10 to 13 are zeroed here and 14 to
    // 17 are left for the caller to fill.
    if (position > std::uint64_t(oldSize))
        std::memset(bytes.data() + oldSize, 0, std::size_t(position - std::uint64_t(oldSize)));
}

} // namespace

StorageStatus ByteCursor::read(const QByteArray& bytes, void* buffer, std::uint32_t count,
                               std::uint32_t* done)
{
    report(done, 0);
    if (!buffer && count > 0)
        return STG_E_INVALIDPOINTER;
    const auto size = std::uint64_t(bytes.size());
    // The comparison keeps the unsigned subtraction from wrapping when the position is beyond the
    // end. Reading 5 bytes at position 8 of 10 takes 2 and still succeeds.
    const std::uint64_t available = m_position < size ? size - m_position : 0;
    const auto taken = std::uint32_t(std::min<std::uint64_t>(count, available));
    if (taken > 0)
        std::memcpy(buffer, bytes.constData() + m_position, taken);
    m_position += taken;
    report(done, taken);
    return 0;
}

StorageStatus ByteCursor::write(QByteArray& bytes, const void* data, std::uint32_t count,
                                std::uint32_t* done)
{
    report(done, 0);
    if (!data && count > 0)
        return STG_E_INVALIDPOINTER;
    // An empty write ends before the growth, so after a seek beyond the end it does not lengthen
    // the stream.
    if (count == 0)
        return 0;
    // seek() sets no position above the largest signed 64-bit number, so adding a 32-bit count
    // cannot wrap.
    const std::uint64_t end = m_position + count;
    if (end > std::min(m_limit, kLargestByteArray))
        return m_tooLarge;
    try {
        growFor(bytes, end, m_position);
        // Inside the try as well, since data() copies an array that is shared, and that can run
        // out of memory.
        std::memcpy(bytes.data() + m_position, data, count);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    m_position = end;
    report(done, count);
    return 0;
}

StorageStatus ByteCursor::writeInPlace(QByteArray& bytes, std::uint32_t most,
                                       const std::function<std::uint32_t(char*)>& fill,
                                       std::uint32_t* done)
{
    report(done, 0);
    const std::uint64_t end = m_position + most;
    if (end > std::min(m_limit, kLargestByteArray))
        return m_tooLarge;
    const qsizetype oldSize = bytes.size();
    if (m_position < std::uint64_t(oldSize)) {
        // Over bytes of the stream, which the rest of the room must not touch: made elsewhere.
        QByteArray made(qsizetype(most), Qt::Uninitialized);
        // Only the bytes that were made go over the old ones. With room for 100 and 4 made, 4
        // bytes change and those after them stay.
        return write(bytes, made.constData(), std::min(fill(made.data()), most), done);
    }
    try {
        growFor(bytes, end, m_position);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    // The count that the callback gives is cut to the room it had, so the position cannot pass the
    // end of the array.
    const std::uint32_t made = std::min(fill(bytes.data() + m_position), most);
    m_position += made;
    // The rest of the room is no part of the stream, nor is a gap before nothing made.
    bytes.resize(made > 0 ? qsizetype(m_position) : oldSize);
    report(done, made);
    return 0;
}

StorageStatus ByteCursor::seek(const QByteArray& bytes, std::int64_t offset, SeekOrigin origin,
                               std::uint64_t* position)
{
    std::int64_t base = 0;
    switch (origin) {
    case SeekOrigin::Start:
        break;
    case SeekOrigin::Current:
        base = std::int64_t(m_position);
        break;
    case SeekOrigin::End:
        base = bytes.size();
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    std::int64_t target = 0;
    // Refuses a target before the start and leaves the position as it was: with 10 bytes, -3 from
    // the end gives 7, while -11 fails. A target beyond the end is allowed.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
    m_position = std::uint64_t(target);
    if (position)
        *position = m_position;
    return 0;
}

StorageStatus ByteCursor::setSize(QByteArray& bytes, std::uint64_t size) const
{
    if (size > std::min(m_limit, kLargestByteArray))
        return m_tooLarge;
    try {
        // New bytes are zeros. The position is not moved, so after shrinking it may lie beyond the
        // end.
        bytes.resize(qsizetype(size), '\0');
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return 0;
}

StorageStatus ByteCursor::reserve(QByteArray& bytes, std::uint64_t size) const
{
    const std::uint64_t largest = std::min(m_limit, kLargestByteArray);
    if (size > largest)
        return m_tooLarge;
    const auto room = std::uint64_t(bytes.capacity());
    if (size <= room)
        return 0;
    try {
        // At least doubles the room, within the limit, so that many small requests do not each
        // copy the array: with room for 1000, asking for 1001 reserves 2000 and asking for 5000
        // reserves 5000. The stream's size stays the same.
        bytes.reserve(qsizetype(std::max(size, std::min(room * 2, largest))));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return 0;
}

QByteArrayView ByteCursor::unread(const QByteArray& bytes) const
{
    const auto size = std::uint64_t(bytes.size());
    if (m_position >= size)
        return {};
    // The view points into the array itself and holds only until that is changed or destroyed; the
    // position does not move.
    return QByteArrayView(bytes.constData() + m_position, qsizetype(size - m_position));
}

} // namespace platform
