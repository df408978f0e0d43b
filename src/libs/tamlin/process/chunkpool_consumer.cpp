// The consumer's side of a pool: taking queued chunks, in order and on time.

#include "tamlin/process/chunkpool.h"

namespace tamlin {
namespace {

using std::chrono::milliseconds;

// Told as the next delay when a take gives no chunk, or in a pause with fewer than two chunks
// queued.
constexpr std::uint32_t kDefaultDelay = 20;
constexpr std::uint32_t kPacingTolerance = 5;

} // namespace

Chunk* ChunkPool::popQueued(Stream& stream)
{
    if (stream.queued.empty())
        return nullptr;
    Chunk* chunk = stream.queued.front();
    stream.queued.pop_front();
    return chunk;
}

// A stop request ends the expectation even while the stream is open, so that takes wake up instead
// of waiting for more.
bool ChunkPool::isExpected(const Stream& stream) const
{
    return isOpen(stream) && !m_stopRequested;
}

// A lone chunk is held back while the other kind may still deliver an earlier one. With audio at
// 33 and video at 40 the audio goes first; at 40 and 40 the video does.
std::optional<MediaKind> ChunkPool::nextStreamedKind() const
{
    const auto& audio = m_streams.audio.queued;
    const auto& video = m_streams.video.queued;
    if (!audio.empty() && !video.empty())
        return audio.front()->audio.time < video.front()->video.time ? MediaKind::Audio
                                                                     : MediaKind::Video;
    if (!audio.empty() && !isExpected(m_streams.video))
        return MediaKind::Audio;
    if (!video.empty() && !isExpected(m_streams.audio))
        return MediaKind::Video;
    return std::nullopt;
}

Chunk* ChunkPool::takeStreamedChunk()
{
    Lock lock(m_mutex);
    // Coming back for more is what tells that the previous chunk was dealt with, and
    // waitUntilConsumed() must be woken for it.
    m_consumerBusy = false;
    m_changed.notify_all();
    m_changed.wait(lock, [this] {
        return nextStreamedKind() || (!isExpected(m_streams.audio) && !isExpected(m_streams.video));
    });
    // Once neither kind is expected, the rest of the queues is still given out, and null follows
    // when both are empty.
    const std::optional<MediaKind> kind = nextStreamedKind();
    m_consumerBusy = kind.has_value();
    return kind ? popQueued(m_streams[*kind]) : nullptr;
}

bool ChunkPool::waitUntilConsumed(milliseconds limit)
{
    Lock lock(m_mutex);
    // A chunk held back for the other kind does not count as waiting. A stop request also gives
    // true; only the time limit gives false.
    return m_changed.wait_for(lock, limit, [this] {
        return m_stopRequested || (!m_consumerBusy && !nextStreamedKind());
    });
}

ChunkPool::TakeStatus ChunkPool::waitStep(Lock& lock, Stream& stream, std::uint32_t& timeout)
{
    // Noted before the wait, since afterwards a chunk that was already there looks like one that
    // has just arrived.
    const bool wasQueued = !stream.queued.empty();
    const bool woken = m_changed.wait_for(
        lock, milliseconds(timeout), [&] { return !stream.queued.empty() || !isExpected(stream); });
    if (!woken)
        return TakeStatus::Empty;

    // The queue may change while the lock is open for the clock, so it is looked at again
    // afterwards.
    if (IChunkStreamer* streamClock = m_clock) {
        lock.unlock();
        const IChunkStreamer::ClockTime now = streamClock->currentTime();
        lock.lock();
        timeout = now.milliseconds;
        if (now.state == IChunkStreamer::ClockState::Paused)
            return stream.queued.empty() ? TakeStatus::EmptyClockPaused : TakeStatus::ClockPaused;
    }
    if (stream.queued.empty())
        return TakeStatus::Stopped;
    return wasQueued ? TakeStatus::TakenLate : TakeStatus::Taken;
}

Chunk* ChunkPool::takeStreamedAudio(std::uint32_t& timeout, TakeStatus& status)
{
    Lock lock(m_mutex);
    Stream& audio = m_streams.audio;
    status = waitStep(lock, audio, timeout);
    // The statuses below Empty all mean that a chunk is there, so audio is handed out even while
    // the clock is paused.
    if (status < TakeStatus::Empty)
        return popQueued(audio);
    if (audio.aborted)
        status = TakeStatus::Aborted;
    else if (m_stopRequested)
        status = TakeStatus::Stopped;
    return nullptr;
}

Chunk* ChunkPool::takeStreamedVideo(std::uint32_t* clockTime, std::uint32_t* nextDelay,
                                    TakeStatus& status)
{
    Lock lock(m_mutex);
    Stream& video = m_streams.video;
    if (!video.owner) {
        status = TakeStatus::Stopped;
        return nullptr;
    }
    if (!clockTime) {
        status = video.queued.empty() ? TakeStatus::Empty : TakeStatus::TakenLate;
        return popQueued(video);
    }

    *clockTime = nextDelay ? *nextDelay : 0;
    // The argument goes in as the longest wait and comes out as the clock's time. Without a clock
    // it keeps the delay.
    status = waitStep(lock, video, *clockTime);
    if (status == TakeStatus::ClockPaused) {
        status = pausedVideoStatus(*clockTime, nextDelay);
        return nullptr;
    }
    // On a stop request an unfinished stream keeps its frames queued, while a finished one still
    // gives them out.
    if (status >= TakeStatus::Empty || (m_stopRequested && !video.done)) {
        if (m_stopRequested)
            status = TakeStatus::Stopped;
        else if (video.aborted)
            status = TakeStatus::Aborted;
        if (nextDelay)
            *nextDelay = kDefaultDelay;
        return nullptr;
    }

    Chunk* chunk = popQueued(video);
    // Frames at 1000 and 1040 give a delay of 40. When no frame follows, the caller's value stays
    // as it was.
    if (nextDelay && !video.queued.empty())
        *nextDelay = video.queued.front()->video.time - chunk->video.time;
    if (nextDelay && m_clock)
        pace(lock, *chunk, *clockTime);
    return chunk;
}

ChunkPool::TakeStatus ChunkPool::pausedVideoStatus(std::uint32_t clockTime,
                                                   std::uint32_t* nextDelay)
{
    const Stream& video = m_streams.video;
    const auto& queued = video.queued;
    if (nextDelay)
        *nextDelay =
            queued.size() > 1 ? queued[1]->video.time - queued[0]->video.time : kDefaultDelay;

    // Before the end, one chunk short of all buffers counts as full, such as 3 of 4. After the end
    // the flag keeps Filled from being told again on every call.
    if (video.done ? m_videoEndPending : queued.size() + 1 >= video.definitions.size()) {
        m_videoEndPending = false;
        return TakeStatus::Filled;
    }
    const bool isOver = video.done && clockTime == 0 && m_stopRequested;
    return isOver ? TakeStatus::Stopped : TakeStatus::ClockPaused;
}

void ChunkPool::pace(Lock& lock, const Chunk& chunk, std::uint32_t& clockTime)
{
    // Twice: the clock may have run slower than the first wait.
    for (int round = 0; round < 2; ++round) {
        // A clock at 0 gives nothing to compare with. For a frame at 1040 and a clock at 1000 it
        // waits 40 ms; if the clock then says 1030, it waits 10 more.
        if (clockTime == 0 || chunk.video.time <= clockTime + kPacingTolerance)
            return;
        const milliseconds early(chunk.video.time - clockTime);
        if (m_changed.wait_for(lock, early, [this] { return m_stopRequested || !m_clock; }))
            return;
        IChunkStreamer* streamClock = m_clock;
        lock.unlock();
        clockTime = streamClock->currentTime().milliseconds;
        lock.lock();
    }
}

void ChunkPool::waitAudioEnd()
{
    Lock lock(m_mutex);
    // An empty queue alone may just be a gap between two posts.
    m_changed.wait(lock, [this] { return m_stopRequested && m_streams.audio.queued.empty(); });
}

} // namespace tamlin
