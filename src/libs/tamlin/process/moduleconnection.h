#pragma once

#include "tamlin/base/enginethread.h"
#include "tamlin/process/chunkpool.h"
#include "tamlin/process/module.h"

#include <deque>

namespace tamlin {

/// Joins a producer to a consumer. It finds and applies the formats that they agree on and, when
/// chunks pass between them, owns the pool and the thread that moves those.
class ModuleConnection : public ILogger
{
public:
    /// How far one kind of media has come.
    enum class State {
        Absent,          ///< the producer does not offer it
        NeedsConversion, ///< offered in no format that the consumer takes
        Paired,
        Applied,
    };

    /// The identity of a connection's stream thread towards the chunk pool. It controls nothing.
    class ConsumerAdapter : public IChunkStreamer
    {
    };

    /// Makes itself the producer's output connection.
    explicit ModuleConnection(Module& producer);
    ~ModuleConnection() override;

    Module& producer() const { return *m_producer; }
    Module* consumer() const { return m_consumer; }
    /// Until prepareProducer(), the producer's formats are those its function announced.
    void attachProducer(Module& producer);
    /// Until prepareConsumer(), the consumer's formats are those its function announced.
    void attachConsumer(Module& consumer);
    /// The consumer for the producer and the producer for the consumer; null for another module.
    Module* otherEnd(const Module& module) const;
    ModuleConnection* next() const;
    /// Makes `module` the consumer, and returns the connection from it to the former one.
    std::unique_ptr<ModuleConnection> split(Module& module);
    /// Undoes the split() that returned `following`.
    void rejoin(const ModuleConnection& following);
    /// Makes both modules forget the connection, so that they can be destroyed in any order.
    void disconnect();

    /// The type bits of each end's function; 0 without one.
    std::uint32_t producerFlags() const { return m_producer->typeBits(); }
    std::uint32_t consumerFlags() const { return m_consumer ? m_consumer->typeBits() : 0; }
    IChunkStreamer* producerControl() const { return m_producer->controlInterface(); }
    IChunkStreamer* consumerControl() const
    {
        return m_consumer ? m_consumer->controlInterface() : nullptr;
    }

    /// The formats of each end: those its module has found out, or else those of its function.
    ConnectionCapability* producerCapability() const;
    ConnectionCapability* consumerCapability() const;
    /// These follow the initialisation of an end's module, and fill its content information.
    void prepareProducer();
    void prepareConsumer();
    /// Records a format as what the consumer will be given.
    void takeConsumerInputFormat(const IFormatCapability& format);

    /// Finds the format pairs of each kind that is not yet applied.
    void negotiate();
    /// Forgets what was negotiated, and that the connection is delayed.
    void resetState();
    State state(MediaKind kind) const { return m_states[kind]; }
    bool isDelayed() const { return m_delayed; }
    /// Whether the consumer is one that asks for its connection, and so may ask again.
    bool connectsOnRequest() const { return m_connectsOnRequest; }
    bool needsConversion() const { return hasState(State::NeedsConversion); }
    /// Whether something is paired, and nothing is left that needs conversion.
    bool hasPairs() const;
    bool isEstablished() const;

    /// These take the producer's format of the next pair; null when none is left.
    IAudioFormatCapability* nextAudioFormat();
    IVideoFormatCapability* nextVideoFormat();
    /// Gives both ends the format of each paired kind that is not yet applied, and that is given.
    /// Returns the role that refused one, or KEY::none.
    KEY applyFormats(IAudioFormatCapability* audio, IVideoFormatCapability* video);
    /// A consumer asks for a conversion filter, in place of a failure, when it refuses all pairs.
    void setRetryFlag(MediaKind kind) { m_retry[kind] = true; }
    /// When the consumer asked for that, and for the first time, marks the kind for conversion.
    bool retryWithConversion(MediaKind kind);
    void markFilterInserted() { m_filterInserted = true; }

    /// Creates the pool and its thread, when the two modules exchange chunks.
    ChunkPool* setupStream();
    ChunkPool* pool() const { return m_pool.get(); }
    bool hasStreamThread() const { return m_thread != nullptr; }
    /// Stops the pool, which stays valid, and waits for the thread.
    void endStream();

    /// For a consumer that pulls: a chunk filled by the producer, to be released to the pool. A
    /// failure gives a warning and a chunk that ends the stream. Null when the pool has stopped.
    Chunk* pullAudioChunk() { return pullChunk(MediaKind::Audio); }
    Chunk* pullVideoChunk() { return pullChunk(MediaKind::Video); }

private:
    bool hasState(State state) const { return m_states.audio == state || m_states.video == state; }
    void negotiate(MediaKind kind, ConnectionCapability& offered, ConnectionCapability& accepted);
    ParameterSet* nextFormat(MediaKind kind);
    KEY applyFormat(MediaKind kind, IFormatCapability& format);

    void createPool();
    void setupProducerDrivenStream();
    void setupConsumerDrivenStream();
    void startThread(const char16_t* name, void (ModuleConnection::*body)());
    void streamConsumerProc();
    void streamProducerProc();
    bool consume(Chunk* input);
    void endAsFinished();
    Chunk* pullChunk(MediaKind kind);

    ConsumerAdapter m_consumerAdapter;
    Module* m_producer = nullptr;
    Module* m_consumer = nullptr;
    bool m_usesProducersOwnFormats = false;
    bool m_usesConsumersOwnFormats = false;
    PerKind<State> m_states;
    PerKind<std::deque<KeyPath>> m_pairs;
    PerKind<bool> m_retry;
    bool m_delayed = false;
    bool m_connectsOnRequest = false;
    bool m_filterInserted = false;
    std::unique_ptr<ChunkPool> m_pool;
    std::unique_ptr<EngineThread> m_thread;
};

} // namespace tamlin
