/*
 * Carries media across the boundary of a graph, in a direction that the type bits choose at
 * initialisation. As a producer, the module joins the upstream graph and ends the pins it finds
 * there in one shared sink or in null renderers. As a consumer, it builds a graph around a source
 * filter, with pins made from the formats that the input connection offers. The chunk pool arrives
 * separately and goes to whichever of the two filters exists, so it has no effect before
 * initialisation.
 */
#include "tamlin/graph/graphconnectormodule.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/typebits.h"
#include "tamlin/graph/graphconnector.h"
#include "tamlin/graph/graphsource.h"
#include "tamlin/process/moduleconnection.h"

namespace tamlin {
namespace {

constexpr char kSinkFailure[] = "adding Tamlin GraphConnector failed";

// The callables keep a reference to the connection, so it must outlive the puller.
ChunkPuller pullerOf(ModuleConnection& input)
{
    const auto pull = [&input](MediaKind kind) {
        return kind == MediaKind::Audio ? input.pullAudioChunk() : input.pullVideoChunk();
    };
    return {pull, [&input] { input.producer().produce(nullptr); }};
}

} // namespace

GraphConnectorModule::GraphConnectorModule(ParameterSet* parameters)
    : GraphModule("GraphConnectorModule", parameters)
{}

GraphConnectorModule::~GraphConnectorModule()
{
    // Each step of the teardown accepts what an earlier call has already emptied, so it may run
    // here a second time.
    GraphConnectorModule::deinitialise();
}

void GraphConnectorModule::initialise(mcuIO*)
{
    m_context.freeRunning = true;
    // The producer bit is tested first, so a module with both bits leads out of the graph.
    if (typeBits() & TypeBit::StreamProducer)
        leadOutOfGraph();
    else if (typeBits() & TypeBit::StreamConsumer)
        leadIntoGraph();
    else
        throw FatalException("initialized with unknown function");
}

void GraphConnectorModule::deinitialise()
{
    // Other modules may keep the graph, but its threads must be done with this one.
    m_control.releaseGraph();
    // Only leadOutOfGraph() hands the graph to m_control. In the other direction releaseGraph()
    // returns at once, and this call is what stops the graph.
    if (m_context.graph)
        m_context.graph->Stop();
    // The graph keeps the sink alive and may outlive this module, so dropping m_sink alone would
    // leave the filter with its stream.
    if (m_sink)
        m_sink->setChunkStream(nullptr);
    m_sink.reset();
    m_source.reset();
    m_context.release();
}

void GraphConnectorModule::setChunkPool(ChunkPool* pool)
{
    if (m_sink)
        m_sink->setChunkStream(pool);
    else if (m_source) {
        // The source's Pause() uses the puller once a stream is set, so the puller goes in first.
        m_source->setChunkPuller(pullerOf(*inputConnection()));
        m_source->setChunkStream(pool);
    }
}

void GraphConnectorModule::leadOutOfGraph()
{
    const GraphModuleContext& upstream = requireUpstreamContext();
    joinGraph(upstream);
    // joinGraph() leaves the pins out. This is a copy, so takeVideo() can replace the video pin
    // without touching the upstream module's context.
    m_context.pins = upstream.pins;
    m_control.init(m_context.graph, GraphModuleControl::Mode::Conversion,
                   root().findSubset(u"process.progress"), component(), u"graphConnectorThr");
    setControlInterface(&m_control);

    for (const MediaKind kind : kMediaKinds) {
        if (!m_context.pins[kind])
            continue;
        if (!function().converts(kind))
            discard(kind);
        else if (kind == MediaKind::Audio)
            takeAudio();
        else
            takeVideo();
    }
    // Null when no stream needed a sink, and the position is then asked of the graph.
    m_control.setSeekingFilter(m_sink.get());
    publishChunkResources();
}

GraphConnector& GraphConnectorModule::sink()
{
    // Made on first use, so audio and video share one filter, and a graph whose streams are all
    // discarded gets none.
    if (!m_sink) {
        m_sink = std::make_shared<GraphConnector>(*this);
        if (mg::failed(m_context.graph->AddFilter(m_sink, "Harvane/Tamlin Stream Sink")))
            throw NotSupportedException(kSinkFailure);
    }
    return *m_sink;
}

void GraphConnectorModule::takeAudio()
{
    log(kLogInfo, "trying Tamlin GraphConnector for audio");
    const FilterInputPin& pin = sink().createAudioPin();
    const auto input = connectUpstream(MediaKind::Audio, sink());
    if (!input)
        failToConnect(MediaKind::Audio, kSinkFailure);
    log(kLogInfo, "Tamlin GraphConnector added ok");

    IAudioFormatCapability& output = mediaContent()->addAudioOut();
    output.assign(static_cast<IAudioFormatCapability&>(addInputFormat(*input)));
    output.setFormat(TAMLIN_FOURCC_WAVE_PCM);
    output.setUnitSize(int(pin.getBufferSize()));
    connectionCapability()->addFormat(&output);
}

void GraphConnectorModule::takeVideo()
{
    log(kLogInfo, "trying Tamlin GraphConnector for video");
    const FilterInputPin& pin = sink().createVideoPin();
    log(kLogInfo, "trying Color Space Converter for video");
    mg::CBaseFilter* converter = addFilter(mg::classes::kColourConverter);
    // A missing converter and a refused connection both leave this empty and end in the same
    // failure.
    const auto input = converter ? connectUpstream(MediaKind::Video, *converter) : std::nullopt;
    if (!input)
        failToConnect(MediaKind::Video, kSinkFailure);

    // The stream now ends behind the converter, so the context's pin moves on to the converter's
    // output.
    m_context.pins.video = firstUnconnectedOutput(*converter);
    if (ConnectPinToFilter(*m_context.pins.video, sink()) != mg::kOk) {
        failToConnect(MediaKind::Video,
                      "Connecting Tamlin GraphConnector with Color Space Converter failed");
    }
    log(kLogInfo, "Tamlin GraphConnector added ok");

    addInputFormat(*input);
    IVideoFormatCapability& output = mediaContent()->addVideoOut();
    // This has to follow the connection with the sink, as value() throws when the pin yields no
    // format.
    output.assign(AMMediatype_VideoFormatCapability(formatFromPin(pin).value()));
    output.setFormat(TAMLIN_FOURCC_RGB24);
    connectionCapability()->addFormat(&output);
}

void GraphConnectorModule::discard(MediaKind kind)
{
    mg::CBaseFilter* renderer = addFilter(mg::classes::kNullRenderer);
    if (!renderer || ConnectPinToFilter(*m_context.pins[kind], *renderer) != mg::kOk) {
        throw NotSupportedException(
            formatText("Connecting Null Renderer for %s failed", kCapitalKindWord[kind]));
    }
    addInputFormat(AMMediatype_FormatCapability::blank(kind));
}

void GraphConnectorModule::failToConnect(MediaKind kind, const char* message) const
{
    postWarning(kind == MediaKind::Audio ? IMMCU::WARNING_AUDIO_NOTSUPPORTEDFORMAT
                                         : IMMCU::WARNING_VIDEO_NOTSUPPORTEDFORMAT,
                u"FilterGraph/GraphConnector");
    throw NotSupportedException(message);
}

void GraphConnectorModule::leadIntoGraph()
{
    createGraph();
    m_source = GraphSource::createInstance();
    if (!m_source)
        throw OutOfResourceException("Unable to create internal GraphSource");
    for (const MediaKind kind : kMediaKinds) {
        if (function().converts(kind))
            push(kind);
    }
    m_source->setComponent(component());
    m_context.graph->AddFilter(m_source, "Tamlin Source");
    root().setInteger(u"process.control.capabilities.seekable", 1);
    publishOutputs();
}

void GraphConnectorModule::push(MediaKind kind)
{
    IFormatCapability* offered =
        inputConnection()->producerCapability()->getFirstFormat(kOutputRole[kind]);
    // Without an offer the pin stays null, and publishOutputs() passes over this kind.
    if (!offered)
        return;
    // An offer of the wrong kind makes the reference cast throw std::bad_cast.
    if (kind == MediaKind::Audio)
        m_context.pins[kind] =
            &m_source->createAudioPin(dynamic_cast<const IAudioFormatCapability&>(*offered));
    else
        m_context.pins[kind] =
            &m_source->createVideoPin(dynamic_cast<const IVideoFormatCapability&>(*offered));

    IFormatCapability* input = nullptr;
    if (kind == MediaKind::Audio)
        input = &mediaContent()->addAudioIn();
    else
        input = &mediaContent()->addVideoIn();
    input->setFormat(kind == MediaKind::Audio ? TAMLIN_FOURCC_WAVE_PCM : TAMLIN_FOURCC_RGB24);
    connectionCapability()->addFormat(input);
}

} // namespace tamlin
