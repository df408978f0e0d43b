#include "tessaly/model/phone/readchunks.h"

#include <algorithm>
#include <utility>

CReadChunks::CReadChunks(std::size_t itemCount, std::size_t chunkSize)
    : m_chunkSize(std::max<std::size_t>(chunkSize, 1))
    , m_itemCount(itemCount)
    , m_chunks((itemCount + m_chunkSize - 1) / m_chunkSize)
{}

std::size_t CReadChunks::ItemCountOf(std::size_t chunk) const
{
    return std::min(m_chunkSize, m_itemCount - chunk * m_chunkSize);
}

bool CReadChunks::Claim(std::size_t& chunk)
{
    const std::lock_guard lock(m_mutex);
    if (m_nextChunk >= m_chunks.size())
        return false;
    chunk = m_nextChunk++;
    return true;
}

void CReadChunks::Put(std::size_t chunk, QList<AMessage*> messages)
{
    {
        const std::lock_guard lock(m_mutex);
        m_chunks[chunk] = std::move(messages);
    }
    m_put.notify_all();
}

void CReadChunks::Stop()
{
    m_stopped = true;
}

bool CReadChunks::IsStopped() const
{
    return m_stopped;
}

QList<AMessage*> CReadChunks::Take(std::size_t chunk)
{
    std::unique_lock lock(m_mutex);
    m_put.wait(lock, [&] { return m_chunks[chunk].has_value(); });
    QList<AMessage*> messages = std::move(*m_chunks[chunk]);
    m_chunks[chunk].reset();
    return messages;
}

std::optional<QList<AMessage*>> CReadChunks::TryTake(std::size_t chunk)
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_chunks[chunk], std::nullopt);
}
