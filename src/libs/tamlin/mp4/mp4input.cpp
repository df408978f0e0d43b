/*
 * Gives one cursor over two sources: a file that is read on demand, or a queue that grows as bytes
 * are handed over. Reading, peeking and skipping compare the request with `available()` before
 * anything moves, so a call that fails leaves the cursor in place and can be repeated. Small file
 * reads are served from two read-ahead windows, larger ones go straight to the file. The box
 * functions peek at a header first and step over it only when its bytes are there.
 */
#include "tamlin/mp4/mp4input.h"

#include <array>

namespace tamlin {
namespace {

constexpr std::uint64_t kWindowSize = 64 * 1024;
constexpr std::uint32_t kLargeSizeSize = 8;
constexpr std::uint32_t kUserTypeSize = 16;

} // namespace

bool Mp4Input::open(const QString& fileName)
{
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_size = std::uint64_t(m_file.size());
    return true;
}

void Mp4Input::queue(ByteView bytes)
{
    m_queued.insert(m_queued.end(), bytes.begin(), bytes.end());
    m_size += bytes.size();
}

bool Mp4Input::seek(std::uint64_t position)
{
    if (!isFile())
        return false;
    m_position = position;
    return true;
}

Mp4ReadStatus Mp4Input::copyAhead(std::span<std::uint8_t> buffer)
{
    if (buffer.size() > available())
        return isFile() ? Mp4ReadStatus::Ended : Mp4ReadStatus::NotQueued;
    if (!isFile()) {
        std::copy_n(m_queued.begin(), buffer.size(), buffer.begin());
        return Mp4ReadStatus::Ok;
    }
    const bool read =
        buffer.size() < kWindowSize ? readThroughWindow(buffer) : readFromFile(buffer);
    return read ? Mp4ReadStatus::Ok : Mp4ReadStatus::Failed;
}

// `count` must not exceed `available()`: erasing beyond the end of the queue is undefined.
void Mp4Input::consume(std::uint64_t count)
{
    m_position += count;
    if (!isFile())
        m_queued.erase(m_queued.begin(), m_queued.begin() + std::ptrdiff_t(count));
}

bool Mp4Input::readFromFile(std::span<std::uint8_t> buffer)
{
    const qint64 size = std::ssize(buffer);
    return m_file.seek(qint64(m_position))
           && m_file.read(reinterpret_cast<char*>(buffer.data()), size) == size;
}

bool Mp4Input::readThroughWindow(std::span<std::uint8_t> buffer)
{
    // The window used last becomes the previous one, so when neither holds the range, the older
    // one is overwritten.
    if (!m_window.holds(m_position, buffer.size()))
        std::swap(m_window, m_previousWindow);
    if (!m_window.holds(m_position, buffer.size())) {
        m_window.position = m_position;
        // Long enough for `buffer`: `copyAhead` has compared it with `available()` and sends only
        // sizes below the window size here.
        m_window.bytes.resize(std::min(kWindowSize, available()));
        if (!readFromFile(m_window.bytes)) {
            // Otherwise `holds` would later accept this position with bytes that were never read.
            m_window = {};
            return false;
        }
    }
    std::copy_n(m_window.bytes.data() + (m_position - m_window.position), buffer.size(),
                buffer.data());
    return true;
}

Mp4ReadStatus mp4ReadBytes(Mp4Input& input, std::span<std::uint8_t> buffer)
{
    const Mp4ReadStatus status = input.copyAhead(buffer);
    if (status == Mp4ReadStatus::Ok)
        input.consume(buffer.size());
    return status;
}

Mp4ReadStatus mp4PeekBytes(Mp4Input& input, std::span<std::uint8_t> buffer)
{
    return input.copyAhead(buffer);
}

Mp4ReadStatus mp4SkipBytes(Mp4Input& input, std::uint64_t count)
{
    if (count > input.available())
        return input.isFile() ? Mp4ReadStatus::Ended : Mp4ReadStatus::NotQueued;
    input.consume(count);
    return Mp4ReadStatus::Ok;
}

std::optional<BoxHeader> peekBoxHeader(Mp4Input& input)
{
    std::array<std::uint8_t, kBoxHeaderSize + kLargeSizeSize> bytes;
    if (mp4PeekBytes(input, std::span(bytes).first(kBoxHeaderSize)) != Mp4ReadStatus::Ok)
        return std::nullopt;
    ByteReader reader(bytes);
    BoxHeader box{reader.u32(), reader.u32()};
    if (box.size == 1) {
        if (mp4PeekBytes(input, bytes) != Mp4ReadStatus::Ok)
            return std::nullopt;
        // The reader is already behind the size and the type, so this takes the bytes that the
        // second peek added.
        box.size = reader.u64();
        box.headerSize += kLargeSizeSize;
    }
    // The user type is counted but not peeked, so it may still be missing from the input.
    if (box.type == packedCode("uuid"))
        box.headerSize += kUserTypeSize;
    return box;
}

std::optional<BoxHeader> mp4ReadBoxHeader(Mp4Input& input)
{
    std::optional<BoxHeader> box = peekBoxHeader(input);
    if (!box || mp4SkipBytes(input, box->headerSize) != Mp4ReadStatus::Ok)
        return std::nullopt;
    return box;
}

bool mp4SkipBox(Mp4Input& input)
{
    const std::optional<BoxHeader> box = peekBoxHeader(input);
    // A size smaller than the header, 0 included, is refused, so a successful skip moves the
    // cursor forward.
    return box && box->size >= box->headerSize
           && mp4SkipBytes(input, box->size) == Mp4ReadStatus::Ok;
}

} // namespace tamlin
