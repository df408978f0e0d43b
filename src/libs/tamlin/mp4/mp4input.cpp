#include "tamlin/mp4/mp4input.h"

#include <unistd.h>

namespace tamlin {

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

    // The two tracks are read in turn, so nearly every read would need a seek of its own.
    if (isFile()) {
        return pread(m_file.handle(), buffer.data(), buffer.size(), off_t(position))
               == std::ssize(buffer);
    }

    if (m_size - position > m_queued.size())
        return false;
    std::copy_n(m_queued.end() - std::ptrdiff_t(m_size - position), buffer.size(), buffer.begin());
    return true;
}

} // namespace tamlin
