// The two ends of a connection, and their agreement on formats.

#include "tamlin/process/moduleconnection.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/functioncapability.h"

#include <utility>

namespace tamlin {
namespace {

// Without preferOwn the formats announced by the function win, and the module's own serve as the
// fallback. The result is null when the module has neither.
ConnectionCapability* capabilityOf(const Module& module, bool preferOwn)
{
    FunctionCapability* announced = module.function().functionCapability();
    return preferOwn || !announced ? module.connectionCapability() : announced;
}

void describe(ContentInfo& content, const IFormatCapability& format)
{
    // A format that is neither audio nor video leaves the record untouched.
    if (const auto* audio = dynamic_cast<const IAudioFormatCapability*>(&format)) {
        fillAudioRecord(content.audio, *audio);
        content.hasAudio = true;
    } else if (const auto* video = dynamic_cast<const IVideoFormatCapability*>(&format)) {
        fillVideoRecord(content.video, *video);
        content.hasVideo = true;
    }
}

/// The operations that tell the media content of one side of a module.
struct ContentSide
{
    // Tables indexed by kind, so that one loop serves audio and video, and one function serves
    // input and output.
    PerKind<KEY> roles;
    PerKind<bool (IMediaContentCapability::*)() const> has;
    PerKind<IFormatCapability* (*)(IMediaContentCapability&)> information;
};

constexpr ContentSide kInputSide{kInputRole, kHasInputContent, kInputInformation};
constexpr ContentSide kOutputSide{kOutputRole, kHasOutputContent, kOutputInformation};

/// Describes each kind that the module handles and has not described by itself.
void fillContent(const Module& module, ContentInfo* content, const ContentSide& side)
{
    MediaContentCapability* media = module.mediaContent();
    if (!content || !media)
        return;
    for (const MediaKind kind : kMediaKinds) {
        // A kind is left alone when its record already has a format code. A record that is marked
        // as present but still has format 0 is filled in.
        if (!(media->*side.has[kind])() || (content->has(kind) && content->format(kind) != 0))
            continue;
        // The candidates run from the most to the least specific: what the module reports, then
        // the format agreed for the role, then the first one it lists. If all are null, the record
        // stays as it is.
        const IFormatCapability* format = side.information[kind](*media);
        if (!format)
            format = module.currentFormat(side.roles[kind]);
        if (!format)
            format = media->getFirstFormat(side.roles[kind]);
        if (format)
            describe(*content, *format);
    }
}

void fillContent(const Module& module)
{
    fillContent(module, module.contentIn(), kInputSide);
    fillContent(module, module.contentOut(), kOutputSide);
}

bool handlesMedia(const Module* module, const ContentSide& side)
{
    // A null module counts as handling nothing, so a connection that has no consumer yet is not
    // delayed.
    MediaContentCapability* media = module ? module->mediaContent() : nullptr;
    return media && ((media->*side.has.audio)() || (media->*side.has.video)());
}

} // namespace

ModuleConnection::ModuleConnection(Module& producer)
    : ILogger("ModuleConnection", producer.component())
{
    // Attaching also sets the producer's link back to this connection, which assigning the member
    // alone would not do.
    attachProducer(producer);
}

ModuleConnection::~ModuleConnection()
{
    // The thread may be waiting for a chunk, so the pool has to be stopped before the thread is
    // waited for.
    if (m_thread)
        endStream();
}

void ModuleConnection::attachProducer(Module& producer)
{
    m_producer = &producer;
    m_usesProducersOwnFormats = false;
    producer.m_outputConnection = this;
}

void ModuleConnection::attachConsumer(Module& consumer)
{
    m_consumer = &consumer;
    m_usesConsumersOwnFormats = false;
    consumer.m_inputConnection = this;
}

Module* ModuleConnection::otherEnd(const Module& module) const
{
    if (&module == m_producer)
        return m_consumer;
    if (&module == m_consumer)
        return m_producer;
    return nullptr;
}

ModuleConnection* ModuleConnection::next() const
{
    return m_consumer ? m_consumer->outputConnection() : nullptr;
}

std::unique_ptr<ModuleConnection> ModuleConnection::split(Module& module)
{
    // Splitting A to C with F leaves this connection as A to F and returns F to C. The old
    // consumer must be handed over before attachConsumer() replaces it below, so a consumer has to
    // be present.
    auto following = std::make_unique<ModuleConnection>(module);
    following->attachConsumer(*m_consumer);
    // What is known about the old consumer moves along with it. The flag is copied after
    // attaching, because attachConsumer() clears it.
    following->m_usesConsumersOwnFormats = m_usesConsumersOwnFormats;
    following->m_connectsOnRequest = std::exchange(m_connectsOnRequest, false);
    following->m_retry = std::exchange(m_retry, {});
    attachConsumer(module);
    return following;
}

void ModuleConnection::rejoin(const ModuleConnection& following)
{
    // The module in the middle loses both links first; its neighbours are then joined again. The
    // negotiated states and pairs of this connection are not touched.
    m_consumer->m_inputConnection = m_consumer->m_outputConnection = nullptr;
    attachConsumer(*following.m_consumer);
    m_usesConsumersOwnFormats = following.m_usesConsumersOwnFormats;
    m_connectsOnRequest = following.m_connectsOnRequest;
    m_retry = following.m_retry;
}

void ModuleConnection::disconnect()
{
    // Only the links held by the modules are cleared. This object still points at both of them.
    m_producer->m_outputConnection = nullptr;
    if (m_consumer)
        m_consumer->m_inputConnection = nullptr;
}

ConnectionCapability* ModuleConnection::producerCapability() const
{
    return capabilityOf(*m_producer, m_usesProducersOwnFormats);
}

ConnectionCapability* ModuleConnection::consumerCapability() const
{
    return m_consumer ? capabilityOf(*m_consumer, m_usesConsumersOwnFormats) : nullptr;
}

void ModuleConnection::prepareProducer()
{
    fillContent(*m_producer);
    const std::uint32_t bits = producerFlags();
    // The producer's wish for a delay counts only when the consumer has output content of its own.
    if ((bits & TypeBit::DelayedConnection) && handlesMedia(m_consumer, kOutputSide))
        m_delayed = true;
    m_usesProducersOwnFormats = !(bits & TypeBit::StaticFormats);
}

void ModuleConnection::prepareConsumer()
{
    fillContent(*m_consumer);
    const std::uint32_t bits = consumerFlags();
    // Unlike m_delayed, the request flag survives resetState(), so the consumer is still known as
    // one that connects on request.
    if ((bits & TypeBit::DelayedConnection) && handlesMedia(m_producer, kInputSide))
        m_delayed = m_connectsOnRequest = true;
    m_usesConsumersOwnFormats = !(bits & TypeBit::StaticFormats);
}

void ModuleConnection::takeConsumerInputFormat(const IFormatCapability& format)
{
    // This overwrites a record that is already filled, whereas fillContent() respects it.
    if (m_consumer && m_consumer->contentIn())
        describe(*m_consumer->contentIn(), format);
}

void ModuleConnection::negotiate()
{
    ConnectionCapability* offered = producerCapability();
    ConnectionCapability* accepted = consumerCapability();
    // A delayed connection keeps its states unchanged here; resetState() has to clear the delay
    // before pairs can be found.
    if (m_delayed || !offered || !accepted)
        return;
    for (const MediaKind kind : kMediaKinds) {
        // A kind that both ends have accepted is not opened again when the other kind needs
        // another round.
        if (m_states[kind] != State::Applied)
            negotiate(kind, *offered, *accepted);
    }
}

void ModuleConnection::negotiate(MediaKind kind, ConnectionCapability& offered,
                                 ConnectionCapability& accepted)
{
    std::deque<KeyPath>& pairs = m_pairs[kind];
    // Pairs left from an earlier round must not mix with the new ones.
    pairs.clear();
    if (!(offered.*kHasOutputs[kind])()) {
        m_states[kind] = State::Absent;
        return;
    }

    const IFormatCapability* given = m_producer->currentFormat(kOutputRole[kind]);
    const IFormatCapability* taken = m_consumer->currentFormat(kInputRole[kind]);
    // When both ends have already settled on matching formats, that format is the only candidate.
    if (given && taken && given->matches(*taken)) {
        pairs.push_back(given->key());
    } else {
        IConnectionCapability::FormatPairs found;
        (offered.*kMatchOutputs[kind])(accepted, found);
        // Only the producer's key is kept, because its format is the one given to both ends.
        for (IConnectionCapability::FormatPair& pair : found)
            pairs.push_back(std::move(pair.output));
    }
    m_states[kind] = pairs.empty() ? State::NeedsConversion : State::Paired;
}

void ModuleConnection::resetState()
{
    // The value-initialised state is Absent. Pairs, retry flags and the mark for an inserted
    // filter are kept.
    m_states = {};
    m_delayed = false;
}

bool ModuleConnection::hasPairs() const
{
    // Audio applied with video absent qualifies; audio paired with video in need of conversion
    // does not.
    return !m_delayed && !needsConversion()
           && (hasState(State::Paired) || hasState(State::Applied));
}

bool ModuleConnection::isEstablished() const
{
    // Audio applied with video still paired is not established yet, as one kind has still to be
    // applied.
    return hasPairs() && !hasState(State::Paired);
}

ParameterSet* ModuleConnection::nextFormat(MediaKind kind)
{
    std::deque<KeyPath>& pairs = m_pairs[kind];
    if (pairs.empty())
        return nullptr;
    ParameterSet* format = m_producer->parameters()->root().findSubset(pairs.front());
    // The pair is used up before anyone tries it, so a refused format does not come round again.
    pairs.pop_front();
    return format;
}

IAudioFormatCapability* ModuleConnection::nextAudioFormat()
{
    return dynamic_cast<IAudioFormatCapability*>(nextFormat(MediaKind::Audio));
}

IVideoFormatCapability* ModuleConnection::nextVideoFormat()
{
    return dynamic_cast<IVideoFormatCapability*>(nextFormat(MediaKind::Video));
}

KEY ModuleConnection::applyFormats(IAudioFormatCapability* audio, IVideoFormatCapability* video)
{
    if (!m_consumer)
        throw FatalException("IO modules not set");
    // Audio goes first, and its refusal leaves video untouched. If audio is accepted and video
    // refused, audio stays applied, and a further call with the next video format skips it.
    if (audio) {
        if (const KEY refused = applyFormat(MediaKind::Audio, *audio); refused != KEY::none)
            return refused;
    }
    if (video)
        return applyFormat(MediaKind::Video, *video);
    return KEY::none;
}

KEY ModuleConnection::applyFormat(MediaKind kind, IFormatCapability& format)
{
    if (!m_consumer)
        throw FatalException("IO modules not set");
    // A kind that is absent, in need of conversion or already applied counts as success here.
    if (m_states[kind] != State::Paired)
        return KEY::none;

    if (kind == MediaKind::Audio) {
        auto* audio = dynamic_cast<IAudioFormatCapability*>(&format);
        // A format of the wrong type is reported as refused by the producer. When the consumer
        // refuses after the producer has accepted, the state stays Paired, so the next pair is
        // offered to both again.
        if (!audio || !m_producer->setAudioOutputFormat(*audio))
            return KEY::audioOut;
        if (!m_consumer->setAudioInputFormat(*audio))
            return KEY::audioIn;
    } else {
        auto* video = dynamic_cast<IVideoFormatCapability*>(&format);
        if (!video || !m_producer->setVideoOutputFormat(*video))
            return KEY::videoOut;
        if (!m_consumer->setVideoInputFormat(*video))
            return KEY::videoIn;
    }
    m_states[kind] = State::Applied;
    return KEY::none;
}

bool ModuleConnection::retryWithConversion(MediaKind kind)
{
    // Once a filter has been inserted the request is turned down, which keeps a consumer that
    // still refuses from causing endless conversions.
    if (!m_retry[kind] || m_filterInserted)
        return false;
    m_states[kind] = State::NeedsConversion;
    return true;
}

} // namespace tamlin
