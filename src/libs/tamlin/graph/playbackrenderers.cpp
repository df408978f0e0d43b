/*
 * Connects the streams of a graph to renderers and records which of them can be heard or seen. The
 * constructor does all the work: audio tries a list of renderers in order, while video tries one
 * renderer and, when the types do not match, a colour converter in between. A renderer that cannot
 * be connected is taken out of the graph again.
 */
#include "tamlin/graph/playbackrenderers.h"

#include "mediagraph/filterlibrary.h"
#include "tamlin/base/exception.h"

namespace tamlin {
namespace {

// Tried from top to bottom. The null renderer comes last because it plays nothing and would
// otherwise shut out the real ones.
constexpr std::pair<const char*, Guid> kAudioRenderers[] = {
    {"DSoundRender", mg::classes::kSoundRenderer},
    {"AudioRender", mg::classes::kWaveRenderer},
    {"MidiOut", mg::classes::kMidiRenderer},
    {"NullRenderer", mg::classes::kNullRenderer},
};

} // namespace

PlaybackRenderers::PlaybackRenderers(const GraphModuleContext& streams, const ILogger& logger)
    : m_graph(*streams.graph)
    , m_filterManager(*streams.filterManager)
    , m_logger(logger)
{
    if (!streams.pins.audio && !streams.pins.video)
        throw FatalException("Initializing destination graph failed");
    // A missing stream counts as not rendered, and a renderer failure on one stream does not stop
    // the other.
    m_rendered.audio = streams.pins.audio && renderAudio(*streams.pins.audio);
    m_rendered.video = streams.pins.video && renderVideo(*streams.pins.video);
}

bool PlaybackRenderers::renderAudio(mg::CBaseOutputPin& pin)
{
    for (const auto& [name, classId] : kAudioRenderers) {
        // The null renderer keeps its connection, yet the result is false because nothing is
        // heard.
        if (tryAudioRenderer(pin, name, classId))
            return classId != mg::classes::kNullRenderer;
    }
    return false;
}

bool PlaybackRenderers::tryAudioRenderer(mg::CBaseOutputPin& pin, const char* name,
                                         const Guid& classId)
{
    mg::FilterPtr renderer;
    const mg::Status created = mg::createFilter(classId, renderer);
    // Once set it stays set, even if a later renderer in the list succeeds.
    m_lacksSoundDevice = m_lacksSoundDevice || created == mg::kNoAudioHardware;
    if (!succeeds(created, "Failed to create %s %#x", name)
        || !succeeds(m_graph.AddFilter(renderer, "Audio Renderer"), "Failed to add %s to graph %#x",
                     name))
        return false;

    if (succeeds(ConnectPinToFilter(pin, *renderer), "Failed to connect source to %s %#x", name))
        return true;
    m_graph.RemoveFilter(*renderer);
    return false;
}

bool PlaybackRenderers::renderVideo(mg::CBaseOutputPin& pin)
{
    mg::FilterPtr renderer;
    const mg::Status created = mg::createFilter(mg::classes::kVideoRenderer, renderer);
    if (!succeeds(created, "Failed to create video renderer %#x")
        || !succeeds(m_graph.AddFilter(renderer, "Video Renderer"),
                     "Failed to add video renderer %#x"))
        return false;

    const mg::Status status = ConnectPinToFilter(pin, *renderer);
    // Only a disagreement about types leads to a converter; any other failure is logged and ends
    // the attempt.
    const bool needsConverter = status == mg::kNoAcceptableTypes || status == mg::kTypeNotAccepted;
    const bool isConnected =
        needsConverter ? connectThroughConverter(pin, *renderer)
                       : succeeds(status, "Failed to connect source to video renderer %#x");
    if (!isConnected)
        m_graph.RemoveFilter(*renderer);
    return isConnected;
}

bool PlaybackRenderers::connectThroughConverter(mg::CBaseOutputPin& pin, mg::CBaseFilter& renderer)
{
    auto* converter = m_filterManager.createFilterByClsid(m_graph, mg::classes::kColourConverter);
    if (!succeeds(converter ? mg::kOk : mg::kFailed, "Failed to add color space converter %#x"))
        return false;

    if (succeeds(ConnectPinToFilter(pin, *converter),
                 "Failed to connect source to color space converter %#x")
        && succeeds(ConnectFilters(*converter, renderer),
                    "Failed to connect color space converter to video renderer %#x"))
        return true;
    // Only the converter is removed here; renderVideo removes the renderer.
    m_graph.RemoveFilter(*converter);
    return false;
}

} // namespace tamlin
