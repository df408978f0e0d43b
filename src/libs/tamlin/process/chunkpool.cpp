// The buffers of a pool, the producer's side, and starting and stopping.

#include "tamlin/process/chunkpool.h"

#include "tamlin/base/exception.h"

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

namespace tamlin {
namespace {

constexpr auto kReservationWait = 200ms;
/// After this the stream starts without its consumer, whose chunks then wait in the queue.
constexpr auto kConsumerWait = 5s;

} // namespace

ChunkPool::ChunkPool()
    : ILogger("ChunkPool")
{}

void ChunkPool::addChunk(const Chunk& definition)
{
    const MediaKind kind = definition.video.isUsed() ? MediaKind::Video : MediaKind::Audio;
    ChunkPart part = definition.part(kind);
    if (!part.isUsed())
        return;

    const Lock lock(m_mutex);
    Stream& stream = m_streams[kind];
    if (!stream.definitions.empty())
        part.state = stream.definitions.front().state;
    stream.definitions.push_back(part);
    stream.free.push_back(part);
    m_spareRecords.push_back(&m_records.emplace_back());
}

void ChunkPool::clear()
{
    stop(false);
    const Lock lock(m_mutex);
    m_streams = {};
    m_releasePosted = false;
    m_videoEndPending = true;
}

void ChunkPool::setClock(IChunkStreamer* clock)
{
    const Lock lock(m_mutex);
    m_clock = clock;
}

IChunkStreamer* ChunkPool::clock() const
{
    const Lock lock(m_mutex);
    return m_clock;
}

void ChunkPool::setReleasePosted(bool release)
{
    const Lock lock(m_mutex);
    m_releasePosted = release;
}

void ChunkPool::addDirectChunk(const Chunk& definition)
{
    const Lock lock(m_mutex);
    for (const MediaKind kind : kMediaKinds) {
        const ChunkPart& part = definition.part(kind);
        if (!part.isUsed())
            continue;
        Stream& stream = m_streams[kind];
        stream.direct = part;
        stream.directTaken = false;
        stream.directMode |= part.resource && part.resource->requiresDirectMode;
    }
}

bool ChunkPool::setDirectMode(MediaKind kind, bool direct)
{
    const Lock lock(m_mutex);
    Stream& stream = m_streams[kind];
    stream.directMode |= direct && stream.direct.has_value();
    return stream.directMode == direct;
}

void ChunkPool::start(IChunkStreamer* clock)
{
    drain();
    Lock lock(m_mutex);
    if (m_streams.audio.definitions.empty() && m_streams.video.definitions.empty())
        throw OutOfResourceException("#E# ChunkStream: No chunks configured for the stream");

    if (clock)
        m_clock = clock;
    for (const MediaKind kind : kMediaKinds) {
        Stream& stream = m_streams[kind];
        stream.active = !stream.definitions.empty();
        stream.done = !stream.active;
        stream.aborted = false;
    }
    m_videoEndPending = true;
    m_stopped = m_held = m_stopRequested = m_stoppedAsEnded = false;
    m_changed.notify_all();
    waitForReservations(lock);
}

void ChunkPool::waitForReservations(Lock& lock)
{
    const auto isServed = [](const Stream& stream) { return !stream.active || stream.owner; };
    m_changed.wait_for(lock, kConsumerWait, [&] {
        return m_consumerReady || m_stopped
               || (isServed(m_streams.audio) && isServed(m_streams.video));
    });
}

void ChunkPool::markConsumerReady()
{
    const Lock lock(m_mutex);
    m_consumerReady = true;
    m_changed.notify_all();
}

bool ChunkPool::reserve(MediaKind kind, const void* owner)
{
    Lock lock(m_mutex);
    Stream& stream = m_streams[kind];
    const auto isObtainable = [&] { return !owner || !stream.owner || stream.owner == owner; };
    if (!m_changed.wait_for(lock, kReservationWait, isObtainable))
        return false;
    stream.owner = owner;
    m_changed.notify_all();
    return true;
}

void ChunkPool::releaseReservation(const void* owner)
{
    const Lock lock(m_mutex);
    for (const MediaKind kind : kMediaKinds) {
        if (m_streams[kind].owner == owner)
            m_streams[kind].owner = nullptr;
    }
    m_consumerBusy = false;
    m_changed.notify_all();
}

Chunk* ChunkPool::spareRecord()
{
    if (m_spareRecords.empty())
        m_spareRecords.push_back(&m_records.emplace_back());
    Chunk* record = m_spareRecords.back();
    m_spareRecords.pop_back();
    *record = {.owner = this};
    return record;
}

ChunkPart ChunkPool::takePart(Stream& stream, bool direct)
{
    if (direct) {
        stream.directTaken = true;
        return *stream.direct;
    }
    const ChunkPart part = stream.free.back();
    stream.free.pop_back();
    return part;
}

Chunk* ChunkPool::takeFree(MediaKind kind)
{
    Lock lock(m_mutex);
    Stream& stream = m_streams[kind];
    m_changed.wait(lock, [&] { return !isOpen(stream) || (!m_held && stream.hasFree()); });
    if (!isOpen(stream))
        return nullptr;
    Chunk* chunk = spareRecord();
    chunk->part(kind) = takePart(stream, stream.directMode);
    return chunk;
}

Chunk* ChunkPool::takeFreeOutput(MediaKind kind)
{
    Lock lock(m_mutex);
    Stream& stream = m_streams[kind];
    m_changed.wait(lock, [&] { return !isOpen(stream) || (!m_held && !stream.free.empty()); });
    if (!isOpen(stream))
        return nullptr;
    Chunk* chunk = spareRecord();
    chunk->part(kind) = takePart(stream, false);
    return chunk;
}

Chunk* ChunkPool::takeFreeChunk()
{
    Lock lock(m_mutex);
    const auto canGive = [this](MediaKind kind) {
        return isOpen(m_streams[kind]) && !m_held && m_streams[kind].hasFree();
    };
    const auto hasEnded = [this] { return !isOpen(m_streams.audio) && !isOpen(m_streams.video); };
    m_changed.wait(lock, [&] { return hasEnded() || std::ranges::any_of(kMediaKinds, canGive); });
    if (hasEnded())
        return nullptr;

    Chunk* chunk = spareRecord();
    for (const MediaKind kind : kMediaKinds) {
        if (canGive(kind))
            chunk->part(kind) = takePart(m_streams[kind], m_streams[kind].directMode);
    }
    return chunk;
}

Chunk* ChunkPool::takeFreeNow(MediaKind kind)
{
    constexpr PerKind<const char*> notStreamed{"ChunkPool:: reserveAudio called, no audio",
                                               "ChunkPool:: reserveVideo called, no video"};
    const Lock lock(m_mutex);
    Stream& stream = m_streams[kind];
    if (!stream.active)
        throw FatalException(notStreamed[kind]);
    if (stream.free.empty())
        return nullptr;
    Chunk* chunk = spareRecord();
    chunk->part(kind) = takePart(stream, false);
    return chunk;
}

void ChunkPool::post(Chunk* chunk)
{
    if (!chunk) {
        postEnd();
        return;
    }

    Lock lock(m_mutex);
    const bool discardsAll = m_stopped || m_releasePosted;
    endKinds(*chunk);
    PerKind<bool> wanted;
    for (const MediaKind kind : kMediaKinds) {
        const ChunkPart& part = chunk->part(kind);
        wanted[kind] = part.isUsed() && !(part.state & ChunkPart::Reset) && !discardsAll
                       && !m_streams[kind].done;
    }

    // A queued chunk carries one kind only.
    PerKind<Chunk*> halves{chunk, chunk};
    if (!wanted.audio && !wanted.video)
        halves.audio = nullptr;
    else if (chunk->audio.resource && chunk->video.resource)
        halves.audio = splitOffAudio(*chunk);
    else
        (wanted.audio ? halves.video : halves.audio) = nullptr;

    for (const MediaKind kind : kMediaKinds) {
        if (wanted[kind] && halves[kind])
            m_streams[kind].queued.push_back(std::exchange(halves[kind], nullptr));
    }
    m_changed.notify_all();
    lock.unlock();
    release(halves.audio);
    release(halves.video);
}

void ChunkPool::postEnd()
{
    Lock lock(m_mutex);
    const bool wasStreaming = !m_stopped;
    const bool mayRestart = !m_stoppedAsEnded;
    m_stopRequested = true;
    m_changed.notify_all();
    lock.unlock();

    if (wasStreaming)
        log(kLogInfo, "#E# unexpected NULL chunk while streaming");
    if (!mayRestart)
        throw FatalException("#E# ChunkStream: Stream failure caught");
    start();
}

void ChunkPool::endKinds(const Chunk& chunk)
{
    for (const MediaKind kind : kMediaKinds) {
        const ChunkPart& part = chunk.part(kind);
        if (part.isTerminating() || chunk.endsStream()) {
            m_streams[kind].done = true;
            m_streams[kind].aborted |= (part.state & ChunkPart::Dropped) != 0;
        }
    }
    m_stopped |= m_streams.audio.done && m_streams.video.done;
}

Chunk* ChunkPool::splitOffAudio(Chunk& chunk)
{
    Chunk* audio = spareRecord();
    audio->audio = std::exchange(chunk.audio, {});
    return audio;
}

void ChunkPool::release(Chunk* chunk)
{
    if (!chunk || !chunk->owner)
        return;
    if (chunk->owner != this) {
        chunk->owner->release(chunk);
        return;
    }

    const Chunk returned = std::exchange(*chunk, {});
    for (const MediaKind kind : kMediaKinds) {
        if (ChunkDataResource* resource = returned.part(kind).resource)
            resource->release();
    }

    const Lock lock(m_mutex);
    for (const MediaKind kind : kMediaKinds) {
        const ChunkDataResource* resource = returned.part(kind).resource;
        Stream& stream = m_streams[kind];
        const auto definition =
            std::ranges::find(stream.definitions, resource, &ChunkPart::resource);
        if (stream.directTaken && stream.direct->resource == resource)
            stream.directTaken = false;
        else if (resource && definition != stream.definitions.end())
            stream.free.push_back(*definition);
    }
    m_spareRecords.push_back(chunk);
    m_changed.notify_all();
}

void ChunkPool::drain()
{
    for (const MediaKind kind : kMediaKinds) {
        Lock lock(m_mutex);
        while (Chunk* chunk = popQueued(m_streams[kind])) {
            lock.unlock();
            release(chunk);
            lock.lock();
        }
    }
}

bool ChunkPool::requestStop(bool drainQueues)
{
    Lock lock(m_mutex);
    const bool wasStreaming = !m_stopped;
    m_held = wasStreaming;
    m_stopRequested |= drainQueues;
    m_changed.notify_all();
    lock.unlock();

    if (drainQueues)
        drain();
    return wasStreaming;
}

void ChunkPool::finishStop(bool stopped)
{
    const Lock lock(m_mutex);
    m_stopped |= stopped;
    m_stopRequested &= m_stopped;
    m_held = false;
    m_changed.notify_all();
}

void ChunkPool::stop(bool ended)
{
    {
        const Lock lock(m_mutex);
        m_stoppedAsEnded = ended;
        m_stopped = m_stopRequested = true;
        m_held = false;
        m_changed.notify_all();
    }
    drain();
}

bool ChunkPool::pause(bool stopClock)
{
    IChunkStreamer* streamClock = clock();
    if (streamClock && stopClock) {
        // The clock waits for its threads, which must not be left waiting for a chunk.
        const bool wasStreaming = isStreaming();
        halt();
        return wasStreaming;
    }

    const bool wasStreaming = requestStop(stopClock);
    const bool paused = streamClock && streamClock->pause();
    const Lock lock(m_mutex);
    m_clockPaused = paused;
    return wasStreaming;
}

void ChunkPool::resume()
{
    finishStop(false);
    Lock lock(m_mutex);
    m_clockPaused = false;
    IChunkStreamer* streamClock = m_clock;
    lock.unlock();
    if (streamClock)
        streamClock->play();
}

void ChunkPool::halt()
{
    Lock lock(m_mutex);
    const bool wasPaused = std::exchange(m_clockPaused, false);
    IChunkStreamer* streamClock = m_clock;
    lock.unlock();

    if (streamClock && wasPaused)
        streamClock->play();
    stop(false);
    if (streamClock)
        streamClock->stop();
}

bool ChunkPool::isDone(MediaKind kind) const
{
    const Lock lock(m_mutex);
    return m_streams[kind].done;
}

bool ChunkPool::isStreaming() const
{
    const Lock lock(m_mutex);
    return isOpen(m_streams.audio) || isOpen(m_streams.video);
}

} // namespace tamlin
