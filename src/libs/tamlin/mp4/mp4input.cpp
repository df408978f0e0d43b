#include "tamlin/mp4/mp4input.h"

namespace tamlin {
namespace {

constexpr std::uint64_t kWindowSize = 64 * 1024;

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

void Mp4Input::discardBefore(std::uint64_t position)
{
    const std::uint64_t kept = std::min<std::uint64_t>(m_size - position, m_queued.size());
    m_queued.erase(m_queued.begin(), m_queued.end() - std::ptrdiff_t(kept));
}

bool Mp4Input::read(std::uint64_t position, std::span<std::uint8_t> buffer)
{
    if (!reaches(position, buffer.size()))
        return false;

    if (isFile()) {
        return buffer.size() < kWindowSize ? readThroughWindow(position, buffer)
                                           : readFromFile(position, buffer);
    }

    if (m_size - position > m_queued.size())
        return false;
    std::copy_n(m_queued.end() - std::ptrdiff_t(m_size - position), buffer.size(), buffer.begin());
    return true;
}

bool Mp4Input::readFromFile(std::uint64_t position, std::span<std::uint8_t> buffer)
{
    const qint64 size = std::ssize(buffer);
    return m_file.seek(qint64(position))
           && m_file.read(reinterpret_cast<char*>(buffer.data()), size) == size;
}

bool Mp4Input::readThroughWindow(std::uint64_t position, std::span<std::uint8_t> buffer)
{
    if (!m_window.holds(position, buffer.size()))
        std::swap(m_window, m_previousWindow);
    if (!m_window.holds(position, buffer.size())) {
        m_window.position = position;
        m_window.bytes.resize(std::min(kWindowSize, m_size - position));
        if (!readFromFile(position, m_window.bytes)) {
            m_window = {};
            return false;
        }
    }
    std::copy_n(m_window.bytes.data() + (position - m_window.position), buffer.size(),
                buffer.data());
    return true;
}

} // namespace tamlin
