/*
 * Supplies the default behaviour that concrete modules build on: media that reaches a method which
 * was not overridden is marked as dropped, and a new format is accepted when the connection on
 * that side lists it. The constructor reads the function from the parameter tree and puts two
 * capability sets into it, which the destructor takes out again. The links to neighbours are plain
 * pointers that ModuleConnection sets and clears, so a module must be attached before it can
 * accept a new format. Buffers that a module offers for streaming are collected here and published
 * through the tree.
 */
#include "tamlin/process/module.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/functioncapability.h"
#include "tamlin/process/moduleconnection.h"

namespace tamlin {
namespace {

// Only a part in use changes its state, so a chunk with audio alone does not gain a dropped video
// part. Null is ignored, which lets produce() and the process methods pass on what they were
// given.
void drop(Chunk* chunk, MediaKind kind)
{
    if (chunk && chunk->part(kind).isUsed())
        chunk->part(kind).state = ChunkPart::Dropped;
}

} // namespace

Module::Module(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut)
    : ILogger("Module")
    , m_parameters(parameters)
    , m_contentIn(contentIn)
    , m_contentOut(contentOut)
{
    if (!parameters)
        return;
    m_function = ModuleFunction(*parameters);
    ILogger::setComponent(
        static_cast<IComponent*>(parameters->root().getHandle(KEY::componentHandle)));
    createCapabilities();
}

Module::~Module()
{
    // The tree holds these sets too, so letting go of the members alone would leave them listed
    // there. Both are null for a module without parameters.
    for (ParameterSet* capability : {m_mediaContent.getSet(), m_connectionCapability.getSet()}) {
        if (capability)
            capability->removeFromParent();
    }
}

void Module::createCapabilities()
{
    // The lock covers the test for an existing mediaContent as well as the adoption, so that the
    // two act as one step.
    const auto guard = ParameterSet::lock();
    ParameterSet& capabilities = m_parameters->ensureSubset(KEY::capabilities);
    // A helper module may share the parameters of the module that it works for.
    const KeyView name =
        capabilities.contains(KEY::mediaContent) ? KeyView() : KeyView(KEY::mediaContent);
    // The element is kept because a set adopted without a name cannot be looked up by key later;
    // mediaContent() reads it from here.
    m_mediaContent =
        *capabilities.adopt(name, std::make_unique<MediaContentCapability>()).ownElement();
    m_connectionCapability =
        *ConnectionCapability::createIn(capabilities.ensureSubset(KEY::connection)).ownElement();
}

MediaContentCapability* Module::mediaContent() const
{
    return static_cast<MediaContentCapability*>(m_mediaContent.getSet());
}

ConnectionCapability* Module::connectionCapability() const
{
    return static_cast<ConnectionCapability*>(m_connectionCapability.getSet());
}

std::uint32_t Module::typeBits() const
{
    FunctionCapability* capability = m_function.functionCapability();
    return capability ? capability->getTypeBits() : 0;
}

Module* Module::upstreamModule() const
{
    return m_inputConnection ? &m_inputConnection->producer() : nullptr;
}

Module* Module::downstreamModule() const
{
    return m_outputConnection ? m_outputConnection->consumer() : nullptr;
}

Chunk* Module::produce(Chunk* chunk)
{
    for (const MediaKind kind : kMediaKinds)
        drop(chunk, kind);
    return chunk;
}

void Module::processAudio(Chunk* input, Chunk* output)
{
    // For a module that works in place the second call meets the same chunk and leaves it dropped.
    drop(input, MediaKind::Audio);
    drop(output, MediaKind::Audio);
}

void Module::processVideo(Chunk* input, Chunk* output)
{
    drop(input, MediaKind::Video);
    drop(output, MediaKind::Video);
}

bool Module::setAudioInputFormat(IAudioFormatCapability& format)
{
    return acceptFormat(KEY::audioIn, &IConnectionCapability::findAudioIn, format,
                        "SetAudioInputFormat");
}

bool Module::setAudioOutputFormat(IAudioFormatCapability& format)
{
    return acceptFormat(KEY::audioOut, &IConnectionCapability::findAudioOut, format,
                        "SetAudioOutputFormat");
}

bool Module::setVideoInputFormat(IVideoFormatCapability& format)
{
    return acceptFormat(KEY::videoIn, &IConnectionCapability::findVideoIn, format,
                        "SetVideoInputFormat");
}

bool Module::setVideoOutputFormat(IVideoFormatCapability& format)
{
    return acceptFormat(KEY::videoOut, &IConnectionCapability::findVideoOut, format,
                        "SetVideoOutputFormat");
}

IFormatCapability* Module::currentFormat(KEY role) const
{
    const auto found = m_currentFormats.find(role);
    return found != m_currentFormats.end() ? found->second : nullptr;
}

bool Module::acceptFormat(KEY role, FormatSearch search, IFormatCapability& format,
                          const char* setterName)
{
    // A format that matches the agreed one needs no search, and the pointer stored earlier stays
    // in place.
    if (const IFormatCapability* current = currentFormat(role); current && current->matches(format))
        return true;

    // The role picks the end: for audioIn this module is the consumer of its input connection, for
    // audioOut the producer of its output connection.
    const bool isInput = role == KEY::audioIn || role == KEY::videoIn;
    const ModuleConnection* connection = isInput ? m_inputConnection : m_outputConnection;
    if (!connection || !connectionCapability())
        return false;
    // This cannot be null, because a connection falls back to the module's own capability, which
    // was tested just above.
    ConnectionCapability* known =
        isInput ? connection->consumerCapability() : connection->producerCapability();
    if (!(known->*search)(&format, nullptr)) {
        log(kLogError, "%s called with unknown capability", setterName);
        return false;
    }
    // Only the address is stored, so the format must live for as long as currentFormat() may be
    // asked for it.
    m_currentFormats[role] = &format;
    return true;
}

Chunk& Module::addAudioResource(ChunkDataResource* resource)
{
    return m_chunks.emplace_back(Chunk{.audio = {.state = ChunkPart::Data, .resource = resource}});
}

Chunk& Module::addVideoResource(ChunkDataResource* resource)
{
    return m_chunks.emplace_back(Chunk{.video = {.state = ChunkPart::Data, .resource = resource}});
}

void Module::publishChunkResources()
{
    if (!m_parameters)
        return;
    ParameterSet& moduleSet = m_parameters->ensureSubset(KEY::module);
    // The tree receives the address of the list and not a copy, so later additions and
    // clearChunks() show through it. ModuleConnection reads it back when it creates its pool.
    moduleSet.setHandle(KEY::chunks, &m_chunks);
    moduleSet.markChanged(KEY::chunks);
    moduleSet.notify();
}

void Module::requestDelayedConnection()
{
    // The chain has to be connected by the time this call returns, since the delayed flag is
    // tested right after it.
    m_parameters->root().requireSubset(KEY::process).changeInteger(KEY::connect, 1);
    const ModuleConnection* connection = m_inputConnection ? m_inputConnection : m_outputConnection;
    if (connection && connection->isDelayed())
        throw FatalException("Input: delayed connection failed");
}

} // namespace tamlin
