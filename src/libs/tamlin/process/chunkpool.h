#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/process/chunk.h"
#include "tamlin/process/ichunkstreamer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace tamlin {

/// The chunks of one stream between a producer and a consumer. It hands free chunks to the one,
/// queues the filled ones for the other and takes them back. The buffers stay their modules'.
///
/// Every chunk that is taken comes back through post() or release(). All operations are safe from
/// any thread, and no lock is held while the clock or a buffer is called.
class ChunkPool : public ILogger
{
public:
    /// Why takeStreamedAudio() or takeStreamedVideo() returned.
    enum class TakeStatus {
        Taken = 0,
        TakenLate = 1, ///< without having been woken for it
        ClockPaused = 2,
        Empty = 240,
        Stopped = 241,
        Aborted = 242,
        Filled = 243, ///< the clock is paused and nothing more will be queued
        EmptyClockPaused = 244,
    };

    ChunkPool();

    /// Adds the buffer of the definition's video part, or else that of its audio part.
    void addChunk(const Chunk& definition);
    /// Stops, returns what is queued and forgets all buffers.
    void clear();
    void setClock(IChunkStreamer* clock);
    IChunkStreamer* clock() const;
    /// Posted chunks go straight back, for a stream that nobody consumes.
    void setReleasePosted(bool release);

    /// In direct mode the producer gets a buffer of its own choice, instead of the pool's others.
    /// This replaces that buffer for each kind that the definition uses.
    void addDirectChunk(const Chunk& definition);
    /// False when there is no direct buffer, or on an attempt to leave direct mode.
    bool setDirectMode(MediaKind kind, bool direct);

    /// Begins or restarts the stream, giving a consumer a moment to make its reservations.
    void start(IChunkStreamer* clock = nullptr);
    /// No reservation is to be waited for.
    void markConsumerReady();
    /// False when another owner keeps the kind for 200 ms. A null owner ends the reservation.
    bool reserveAudio(const void* owner) { return reserve(MediaKind::Audio, owner); }
    bool reserveVideo(const void* owner) { return reserve(MediaKind::Video, owner); }
    void releaseReservation(const void* owner);

    /// These wait for a free buffer, also through a pause. Null when the stream has ended.
    Chunk* takeFreeChunk();
    Chunk* takeFreeAudioChunk() { return takeFree(MediaKind::Audio); }
    Chunk* takeFreeVideoChunk() { return takeFree(MediaKind::Video); }
    /// These never wait and never give the direct buffer. They throw for a kind that is not
    /// streamed.
    Chunk* takeFreeAudioNow() { return takeFreeNow(MediaKind::Audio); }
    Chunk* takeFreeVideoNow() { return takeFreeNow(MediaKind::Video); }
    /// For a filter's result: waits as takeFree() does, but never gives the direct buffer.
    Chunk* takeFreeOutput(MediaKind kind);

    /// Queues a filled chunk. Null tells that the producer has ended, and readies the next run.
    void post(Chunk* chunk);
    void release(Chunk* chunk);

    /// The queued chunk with the earliest time, video first. Null when the stream has ended.
    Chunk* takeStreamedChunk();
    /// Waits for `timeout` milliseconds; with a clock, that argument receives its time.
    Chunk* takeStreamedAudio(std::uint32_t& timeout, TakeStatus& status);
    /// Without `clockTime` it does not wait. Otherwise it waits for `nextDelay` milliseconds,
    /// holds the chunk back until it is due, and tells the delay to the following one.
    Chunk* takeStreamedVideo(std::uint32_t* clockTime, std::uint32_t* nextDelay,
                             TakeStatus& status);
    /// Waits until a stop was requested and no audio is queued.
    void waitAudioEnd();
    /// Waits until the caller of takeStreamedChunk() has dealt with all that it can take.
    bool waitUntilConsumed(std::chrono::milliseconds limit);

    /// Holds the producer back until finishStop(). False when the pool is not streaming.
    bool requestStop(bool drain);
    /// Ends the stream, or lets it go on.
    void finishStop(bool stopped);
    /// Ends the stream at once. After a stop with `ended` it must not be posted null.
    void stop(bool ended);
    /// Returns every queued chunk.
    void drain();
    bool pause(bool stopClock);
    void resume();
    /// Ends the stream and stops its clock.
    void halt();

    bool isDone(MediaKind kind) const;
    /// Whether some kind is still being streamed.
    bool isStreaming() const;

private:
    struct Stream
    {
        std::vector<ChunkPart> definitions;
        std::vector<ChunkPart> free; ///< a stack, so that warm buffers are used first
        std::optional<ChunkPart> direct;
        std::deque<Chunk*> queued;
        const void* owner = nullptr;
        bool directMode = false;
        bool directTaken = false;
        bool active = false;
        bool done = true;
        bool aborted = false;

        bool hasFree() const { return directMode ? !directTaken : !free.empty(); }
    };
    using Lock = std::unique_lock<std::mutex>;

    bool reserve(MediaKind kind, const void* owner);
    Chunk* takeFree(MediaKind kind);
    Chunk* takeFreeNow(MediaKind kind);
    void waitForReservations(Lock& lock);
    bool isOpen(const Stream& stream) const { return !m_stopped && !stream.done; }
    Chunk* spareRecord();
    static ChunkPart takePart(Stream& stream, bool direct);
    void postEnd();
    void endKinds(const Chunk& chunk);
    Chunk* splitOffAudio(Chunk& chunk);
    std::optional<MediaKind> nextStreamedKind() const;
    bool isExpected(const Stream& stream) const;
    Chunk* popQueued(Stream& stream);
    TakeStatus waitStep(Lock& lock, Stream& stream, std::uint32_t& timeout);
    TakeStatus pausedVideoStatus(std::uint32_t clockTime, std::uint32_t* nextDelay);
    void pace(Lock& lock, const Chunk& chunk, std::uint32_t& clockTime);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    PerKind<Stream> m_streams;
    std::deque<Chunk> m_records;
    std::vector<Chunk*> m_spareRecords;
    IChunkStreamer* m_clock = nullptr;
    bool m_stopped = true;
    bool m_held = false;
    bool m_stopRequested = false;
    bool m_stoppedAsEnded = false;
    bool m_clockPaused = false;
    bool m_consumerReady = false;
    bool m_consumerBusy = false;
    bool m_releasePosted = false;
    bool m_videoEndPending = true;
};

/// Gives a chunk back to its pool, unless it has been passed on.
struct ChunkReleaser
{
    void operator()(Chunk* chunk) const
    {
        if (chunk->owner)
            chunk->owner->release(chunk);
    }
};
using HeldChunk = std::unique_ptr<Chunk, ChunkReleaser>;

/// The waiting take of each kind, for code that handles both kinds alike.
inline constexpr PerKind<Chunk* (ChunkPool::*)()> kTakeFreeChunk{&ChunkPool::takeFreeAudioChunk,
                                                                 &ChunkPool::takeFreeVideoChunk};

} // namespace tamlin
