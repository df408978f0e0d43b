#pragma once

#include <QList>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class AMessage;

/// The items of one folder, read in chunks by several threads at once and taken back in order:
/// each reader claims the next chunk that nobody reads yet and puts the messages that it made of
/// it in that chunk's place, and the taker waits for the chunks one after the other.
class CReadChunks
{
public:
    CReadChunks(std::size_t itemCount, std::size_t chunkSize);

    std::size_t ChunkCount() const { return m_chunks.size(); }
    std::size_t ItemCountOf(std::size_t chunk) const;
    /// The chunk's part of the folder's items.
    template<typename Item>
    std::span<const Item> ItemsOf(std::span<const Item> items, std::size_t chunk) const
    {
        return items.subspan(chunk * m_chunkSize, ItemCountOf(chunk));
    }

    /// A reader's side: the next chunk to read, false when none is left.
    bool Claim(std::size_t& chunk);
    /// Every chunk claimed must be put back, also when it could not be read.
    void Put(std::size_t chunk, QList<AMessage*> messages);
    /// The readers read no more; the chunks that they claim from now on come back empty.
    void Stop();
    bool IsStopped() const;

    /// The taker's side: waits for the chunk and takes its messages.
    QList<AMessage*> Take(std::size_t chunk);
    /// The same without waiting: nothing while the chunk is being read.
    std::optional<QList<AMessage*>> TryTake(std::size_t chunk);

private:
    const std::size_t m_chunkSize;
    const std::size_t m_itemCount;
    mutable std::mutex m_mutex;
    std::condition_variable m_put;
    std::size_t m_nextChunk = 0;
    std::atomic<bool> m_stopped = false;
    std::vector<std::optional<QList<AMessage*>>> m_chunks;
};
