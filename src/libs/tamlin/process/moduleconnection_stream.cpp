// The chunk stream of a connection and the threads that drive it.

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/typebits.h"
#include "tamlin/process/moduleconnection.h"
#include "tamlin/process/streamfailure.h"

namespace tamlin {
namespace {

bool hasBits(std::uint32_t flags, std::uint32_t bits)
{
    // All the bits must be set: flags 01 against bits 11 give false.
    return (flags & bits) == bits;
}

const ChunkDefinitions* publishedChunks(const Module& module)
{
    ParameterSet* parameters = module.parameters();
    const auto* chunks = static_cast<const ChunkDefinitions*>(
        parameters ? parameters->getHandle(u"module.chunks") : nullptr);
    // An empty list counts as none, so callers need to test for null only.
    return chunks && !chunks->empty() ? chunks : nullptr;
}

// The exception text takes the message as its one argument; the unknown text takes none.
struct PullTexts
{
    int warning;
    const char* exception;
    const char* unknown;
};

constexpr PerKind<PullTexts> kPullTexts{
    {IMMCU::WARNING_AUDIO_NOTSUPPORTEDCONTENT, "#W# Exception from pullAudioChunk: %s",
     "#W# Unknown fatal error at pullAudioChunk, aborting"},
    {IMMCU::WARNING_VIDEO_NOTSUPPORTEDCONTENT, "#E# Exception from pullVideoChunk: %s",
     "#E# Unknown fatal error at pullVideoChunk, aborting"},
};

} // namespace

ChunkPool* ModuleConnection::setupStream()
{
    // The producer takes precedence: when both ends could drive the stream, it does. When neither
    // can, no pool is made and the result is null.
    const bool producerDrives =
        hasBits(producerFlags(), TypeBit::StreamProducer | TypeBit::Threaded);
    if (!producerDrives && !hasBits(consumerFlags(), TypeBit::StreamConsumer | TypeBit::Threaded))
        return nullptr;

    createPool();
    if (producerDrives)
        setupProducerDrivenStream();
    else
        setupConsumerDrivenStream();
    return m_pool.get();
}

void ModuleConnection::createPool()
{
    const bool producerIsFixed = hasBits(producerFlags(), TypeBit::FixedChunkResources);
    const bool consumerIsFixed = hasBits(consumerFlags(), TypeBit::FixedChunkResources);
    if (producerIsFixed && consumerIsFixed)
        throw FatalException(" Modules using fixed chunk resources cannot connect directly");

    const ChunkDefinitions* chunks = publishedChunks(*m_consumer);
    if (!chunks || producerIsFixed || consumerIsFixed)
        chunks = publishedChunks(*m_producer);
    if (!chunks)
        throw FatalException(
            "Modules being connected with ChunkStream do not offer ChunkDataResouces");

    // A thread from an earlier setup still works on the old pool, so it has to end before that
    // pool is replaced.
    endStream();
    m_pool = std::make_unique<ChunkPool>();
    m_pool->setComponent(component());
    // The producer may have no control interface; endAsFinished() therefore tests the clock for
    // null.
    m_pool->setClock(producerControl());
    for (const Chunk& definition : *chunks)
        m_pool->addChunk(definition);
}

void ModuleConnection::setupProducerDrivenStream()
{
    m_producer->setChunkPool(m_pool.get());
    // A named consumer without a thread of its own gets one here, and a named threaded one
    // receives the pool itself. For a consumer without a name, the pool is told to release what is
    // posted.
    const bool needsThread = !hasBits(consumerFlags(), TypeBit::Threaded) && m_consumer->name();
    if (needsThread) {
        // The reservation is made before the pool starts, and the thread gives it back when its
        // body has ended.
        m_pool->reserveAudio(&m_consumerAdapter);
        m_pool->reserveVideo(&m_consumerAdapter);
    } else if (m_consumer->name()) {
        m_consumer->setChunkPool(m_pool.get());
    } else {
        m_pool->markConsumerReady();
        m_pool->setReleasePosted(true);
    }
    m_pool->start();
    if (needsThread)
        startThread(u"streamConsumerProc", &ModuleConnection::streamConsumerProc);
}

void ModuleConnection::setupConsumerDrivenStream()
{
    m_consumer->setChunkPool(m_pool.get());
    m_pool->markConsumerReady();
    m_pool->start();
    // A consumer that pulls calls pullChunk() from its own code, so no thread is needed to fill
    // chunks for it.
    if (m_consumer->name() && !hasBits(consumerFlags(), TypeBit::PullsChunks))
        startThread(u"streamProducerProc", &ModuleConnection::streamProducerProc);
}

void ModuleConnection::startThread(const char16_t* name, void (ModuleConnection::*body)())
{
    // The thread uses this connection throughout, which is why the destructor ends the stream
    // first.
    m_thread = std::make_unique<EngineThread>(name, component(), [this, body] {
        try {
            (this->*body)();
        } catch (...) {
            reportStreamFailure(*this);
            endAsFinished();
        }
        // These two follow a reported failure as well as a normal end, so that the pool does not
        // go on counting on this thread.
        m_pool->markConsumerReady();
        m_pool->releaseReservation(&m_consumerAdapter);
    });
    m_thread->start();
}

void ModuleConnection::endStream()
{
    // The order matters: stopping the pool makes a waiting thread return, and only then can the
    // reset finish. The pool object is kept, since modules hold pointers to it.
    if (m_pool)
        m_pool->stop(true);
    m_thread.reset();
}

void ModuleConnection::endAsFinished()
{
    // The stream thread itself runs this, so it must not call endStream(), which would wait for
    // that same thread.
    m_pool->stop(true);
    // A failure of the clock is caught here because the caller may already be handling an
    // exception.
    try {
        if (IChunkStreamer* clock = m_pool->clock())
            clock->stop();
    } catch (...) {
        reportStreamFailure(*this);
    }
}

void ModuleConnection::streamConsumerProc()
{
    while (Chunk* chunk = m_pool->takeStreamedChunk()) {
        if (!consume(chunk)) {
            endAsFinished();
            return;
        }
    }
}

/// Passes one chunk through the consumer. False when that ends the stream.
bool ModuleConnection::consume(Chunk* chunk)
{
    HeldChunk input(chunk);
    // A chunk without data, such as a dropped one, is passed over and the stream goes on.
    if (!chunk->audio.hasData() && !chunk->video.hasData())
        return true;
    const MediaKind kind = chunk->audio.hasData() ? MediaKind::Audio : MediaKind::Video;
    ChunkPool* nextPool = next() ? next()->pool() : nullptr;

    HeldChunk output;
    // Without a following pool, or for work in place, input and output are the same chunk, which
    // the output now holds. Otherwise the input stays held until processing is over.
    if (!nextPool || hasBits(consumerFlags(), TypeBit::InPlace))
        output = std::move(input);
    else
        output.reset((nextPool->*kTakeFreeChunk[kind])());
    // The following pool gives no chunk once it has stopped, and that ends this stream too.
    if (!output)
        return false;

    // The time is set before processing, so the consumer can still change it.
    output->part(kind).time = chunk->part(kind).time;
    if (kind == MediaKind::Audio)
        m_consumer->processAudio(chunk, output.get());
    else
        m_consumer->processVideo(chunk, output.get());

    // This is read before posting, because afterwards the chunk belongs to the following pool.
    const bool goesOn = !output->endsStream();
    if (nextPool)
        nextPool->post(output.release());
    return goesOn;
}

void ModuleConnection::streamProducerProc()
{
    while (HeldChunk chunk{m_pool->takeFreeChunk()}) {
        m_producer->produce(chunk.get());
        // Read before the chunk is handed over, for the same reason as in consume().
        const bool isLast = chunk->endsStream();
        m_pool->post(chunk.release());
        if (isLast) {
            endAsFinished();
            return;
        }
    }
}

Chunk* ModuleConnection::pullChunk(MediaKind kind)
{
    Chunk* chunk = m_pool ? (m_pool.get()->*kTakeFreeChunk[kind])() : nullptr;
    if (!chunk)
        return nullptr;

    const PullTexts& texts = kPullTexts[kind];
    try {
        m_producer->produce(chunk);
        return chunk;
    } catch (const Exception& exception) {
        log(kLogInfo, texts.exception, exception.message());
        postWarning(texts.warning, exception.message());
    } catch (...) {
        log(kLogInfo, texts.unknown);
        postWarning(texts.warning, u"<Unknown>");
    }
    // After a failure the consumer sees an ordinary end of this kind of media, and still has a
    // chunk to release.
    chunk->part(kind).state = ChunkPart::EndOfStream;
    return chunk;
}

} // namespace tamlin
