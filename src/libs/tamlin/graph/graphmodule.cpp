/*
 * Gives graph modules one way to share a filter graph and to register what flows through it. Each
 * module exposes its context to its neighbours, and gets its graph either by creating one or by
 * joining the one upstream. After that, filters can be added through the filter manager, and
 * upstream formats can be tried on the context's pins. Formats that are accepted or published go
 * both to the media content and to the connection capability.
 */
#include "tamlin/graph/graphmodule.h"

#include "tamlin/base/exception.h"
#include "tamlin/process/modulefactory.h"

namespace tamlin {
namespace {

constexpr int kHighestTrustedFramerate = 30;

GraphModuleContext* contextOf(const Module* module)
{
    // A null context and one of another type both come out of the cast as null.
    return module ? dynamic_cast<GraphModuleContext*>(module->sharedContext()) : nullptr;
}

auto audioCapability(AMMediatype_FormatCapability format)
{
    return std::make_unique<AMMediatype_AudioFormatCapability>(std::move(format));
}

auto videoCapability(AMMediatype_FormatCapability format)
{
    return std::make_unique<AMMediatype_VideoFormatCapability>(std::move(format));
}

} // namespace

GraphModule::GraphModule(const char* logName, ParameterSet* parameters, ContentInfo* contentIn,
                         ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
{
    setSourceName(logName);
    // Neighbours get the address of the member, so they see what initialisation puts into it
    // later, and must not use it once this module is gone.
    setSharedContext(&m_context);
}

GraphModuleContext* GraphModule::upstreamContext() const
{
    return contextOf(upstreamModule());
}

GraphModuleContext* GraphModule::downstreamContext() const
{
    return contextOf(downstreamModule());
}

GraphModuleContext& GraphModule::requireUpstreamContext() const
{
    GraphModuleContext* context = upstreamContext();
    // A graph module that has no graph yet fails too, so the upstream one has to be initialised
    // first.
    if (!context || !context->graph)
        throw FatalException("No compatible context found in connected module");
    return *context;
}

void GraphModule::createGraph()
{
    if (!mg::hasFilterCatalog())
        throw FatalException("DirectShow: failure");
    m_context.graph = std::make_shared<mg::FilterGraph>();

    ModuleFactory& factory = ModuleFactory::instance();
    ParameterSet& definitions = parameters()->createSubset(u"DirectShow");
    ParameterSet& verified = definitions.createSubset(u"verifiedFilters");
    ParameterSet& compose = definitions.createSubset(u"composeFilters");
    // Both subsets are filled before init() is handed their addresses below.
    factory.importPath(verified, u"DirectShow.verifiedFilters");
    factory.importPath(compose, u"DirectShow.composeFilters");

    ParameterSet* system = factory.get().findSubset(u"DirectXModuleLibrary.systemFilters");
    m_context.filterManager = std::make_shared<CDirectShowFilterManager>();
    m_context.filterManager->setComponent(component());
    m_context.filterManager->init(system, &verified, &compose);
}

void GraphModule::joinGraph(const GraphModuleContext& upstream)
{
    // Both modules now share ownership of the graph and the manager. The pins, the encoder class
    // and the free-running flag stay behind.
    m_context.graph = upstream.graph;
    m_context.filterManager = upstream.filterManager;
}

mg::CBaseFilter* GraphModule::addFilter(const Guid& classId)
{
    // Needs createGraph() or joinGraph() first, as the graph and the manager come from there.
    return m_context.filterManager->createFilterByClsid(*m_context.graph, classId);
}

std::vector<AMMediatype_FormatCapability> GraphModule::upstreamFormats(MediaKind kind) const
{
    std::vector<AMMediatype_FormatCapability> formats;
    IConnectionCapability::FormatList offered;
    (upstreamModule()->connectionCapability()->*kGetOutputs[kind])(offered);
    // Formats that are no media types are skipped, and the rest are copied in the order offered.
    for (auto* format : offered) {
        if (const auto* stored = AMMediatype_FormatCapability::of(*format))
            formats.push_back(*stored);
    }
    return formats;
}

std::optional<AMMediatype_FormatCapability> GraphModule::connectUpstream(MediaKind kind,
                                                                         mg::CBaseFilter& filter)
{
    // The upstream order decides: if the filter refuses the first of three formats and takes the
    // second, the third is not tried. With no formats on offer the result is empty, just as when
    // all are refused.
    for (const AMMediatype_FormatCapability& format : upstreamFormats(kind)) {
        if (ConnectPinToFilter(*m_context.pins[kind], filter, &format.mediaType()) == mg::kOk)
            return format;
    }
    return std::nullopt;
}

IFormatCapability& GraphModule::addInputFormat(AMMediatype_FormatCapability format)
{
    IFormatCapability* added = nullptr;
    // The kind is read before the format is moved into its capability.
    if (format.kind == MediaKind::Audio)
        added = &mediaContent()->addAudioIn(audioCapability(std::move(format)));
    else
        added = &mediaContent()->addVideoIn(videoCapability(std::move(format)));
    connectionCapability()->addFormat(added);
    return *added;
}

IFormatCapability& GraphModule::addOutputFormat(AMMediatype_FormatCapability format)
{
    IFormatCapability* added = nullptr;
    if (format.kind == MediaKind::Audio)
        added = &mediaContent()->addAudioOut(audioCapability(std::move(format)));
    else
        added = &mediaContent()->addVideoOut(videoCapability(std::move(format)));
    connectionCapability()->addFormat(added);
    return *added;
}

void GraphModule::publishOutputs()
{
    for (const MediaKind kind : kMediaKinds) {
        if (!m_context.pins[kind])
            continue;
        for (AMMediatype_FormatCapability& format : formatsFromPin(*m_context.pins[kind])) {
            if (format.kind != kind)
                continue;
            IFormatCapability& added = addOutputFormat(std::move(format));
            // Information that is already there stays, so with three formats on a pin the second
            // and third leave it alone.
            if (!kOutputInformation[kind](*mediaContent()))
                setInformation(added);
        }
    }
}

void GraphModule::setInformation(IFormatCapability& format)
{
    auto* video = dynamic_cast<IVideoFormatCapability*>(&format);
    // A rate of 30 stays as it is, while 50 becomes 0. Audio yields null from the cast and goes on
    // unchanged.
    if (video && video->getFramerate() > kHighestTrustedFramerate)
        video->setFramerate(0);
    mediaContent()->setInformation(&format);
}

void GraphModule::failOutOfMemory() const
{
    postWarning(IMMCU::WARNING_OUTOFMEMORY, u"DirectShow");
    throw OutOfResourceException("Out of memory");
}

void GraphModule::failCannotRender(const char16_t* stage) const
{
    postWarning(IMMCU::WARNING_ENVIRONMENT_NOTFOUND, stage);
    throw OutOfResourceException("Cannot render");
}

} // namespace tamlin
