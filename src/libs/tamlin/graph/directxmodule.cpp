/*
 * Announces the graph modules to the engine and creates them on request. announceModules() first
 * publishes the variant types and the system filters, then registers the stream formats and
 * declares what each module takes and yields. createModule() later finds a module by the same
 * kName constant that its declaration used, so the two must stay in step. Streams inside a graph
 * carry the internal audio and video codes, and the connector's declaration is where they meet PCM
 * and RGB24 chunks.
 */
#include "tamlin/graph/directxmodule.h"

#include "mediagraph/environment.h"
#include "tamlin/capabilities/declarations.h"
#include "tamlin/graph/destinationgraphmodule.h"
#include "tamlin/graph/filtergraphmodule.h"
#include "tamlin/graph/graphconnectormodule.h"
#include "tamlin/graph/sourcegraphmodule.h"
#include "tamlin/graph/systemfilters.h"
#include "tamlin/process/modulefactory.h"

namespace tamlin {
namespace {

using namespace TypeBit;
using Codes = std::initializer_list<FourCC>;

// These codes mark streams that stay inside a filter graph, as opposed to the chunk formats in
// declareConnector().
constexpr FourCC kAudio = kGraphInternalAudio;
constexpr FourCC kVideo = kGraphInternalVideo;
// Shared by the connector, filter and destination modules; the source is declared for
// AllProcessTypes instead.
constexpr std::uint32_t kRunningProcesses = Playback | Convert | SourceAnalyze;
constexpr int kSourcePriority = 10100;

// The numbers come back through writeProperty(), which casts a property's type to VariantType. A
// type added here also needs a case in asVariant(), or its properties are passed over without an
// error.
constexpr std::pair<const char*, VariantType> kVariantTypes[] = {
    {"VT_BOOL", VariantType::Bool}, {"VT_I4", VariantType::I4},   {"VT_INT", VariantType::Int},
    {"VT_R4", VariantType::R4},     {"VT_UI1", VariantType::UI1}, {"VT_UI4", VariantType::UI4},
    {"VT_UINT", VariantType::UInt},
};

// Gives each type a named number: DirectXModule::FilterProperty::VT_R4 becomes 4, for example.
void defineVariantTypes(ParameterSet& definitions)
{
    for (const auto& [name, type] : kVariantTypes)
        definitions.addInteger(formatText("DirectXModule::FilterProperty::%s", name), int(type));
}

void registerStreamFormats(ModuleFactory& factory)
{
    factory.registerAudioFormat(fourCC("AIAD"), u"Autograph internal audio");
    factory.registerVideoFormat(fourCC("VIAD"), u"Autograph internal video");
    factory.registerAudioFormat(kAudio, u"Manual graph internal audio");
    factory.registerVideoFormat(kVideo, u"Manual graph internal video");
}

void declareSource(ILibraryCapability& library)
{
    IModuleCapability& module =
        declareModule(library, SourceGraphModule::kName, AllProcessTypes | Threaded,
                      {FilterGraphModule::kName, DestinationGraphModule::kName});
    // The input list is empty because decomposing starts from a data type and not from a stream of
    // another module.
    IFunctionCapability& decompose =
        withFormats(module.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_ANY), {},
                    {kAudio, kVideo, kAnyAudioFormat, kAnyVideoFormat, TAMLIN_FOURCC_INFORMATION});
    // The wildcard above takes in QT as well, so it has to be excluded by name.
    decompose.reject(TAMLIN_FOURCC_DATATYPE_QT);
    decompose.setPriority(kSourcePriority);
}

// Declares both directions as separate functions, since their type bits differ: out of the graph
// the module produces a stream from fixed chunk resources, and into the graph it consumes one by
// pulling chunks.
void declareConnector(ILibraryCapability& library)
{
    IModuleCapability& module =
        declareModule(library, GraphConnectorModule::kName, kRunningProcesses | Threaded,
                      {SourceGraphModule::kName});
    const Codes inGraph = {kAudio, kVideo};
    const Codes inChunks = {TAMLIN_FOURCC_WAVE_PCM, TAMLIN_FOURCC_RGB24};
    withFormats(module.addFilterFunction(), inGraph, inChunks)
        .setTypeBits(FixedChunkResources | Standalone | StreamProducer);
    withFormats(module.addFilterFunction(), inChunks, inGraph)
        .setTypeBits(StreamConsumer | PullsChunks);
}

void declareFilter(ILibraryCapability& library)
{
    IModuleCapability& module =
        declareModule(library, FilterGraphModule::kName, kRunningProcesses | Threaded,
                      {SourceGraphModule::kName, DestinationGraphModule::kName});
    // One function for each kind keeps audio paired with audio and video with video; a single
    // function listing both codes on each side would not express that pairing.
    withFormats(module.addFilterFunction(), {kAudio}, {kAudio});
    withFormats(module.addFilterFunction(), {kVideo}, {kVideo});
}

void declareDestination(ILibraryCapability& library)
{
    IModuleCapability& module = declareModule(library, DestinationGraphModule::kName,
                                              kRunningProcesses | Standalone | Threaded,
                                              {FilterGraphModule::kName, SourceGraphModule::kName});
    // The output lists here and for composing are empty, as the graph ends in this module and no
    // stream goes on.
    withFormats(module.addPlaybackFunction(), {kAudio, kVideo}, {});
    IFunctionCapability& compose =
        withFormats(module.addComposeFunction(TAMLIN_FOURCC_DATATYPE_ANY), {kAudio, kVideo}, {});
    compose.setTypeBits(DelayedConnection);
    compose.setPriority(0);
}

} // namespace

DirectXModule::DirectXModule()
    : ILogger("DirectXModule")
{}

void DirectXModule::announceModules(ILibraryCapability& library)
{
    ModuleFactory& factory = ModuleFactory::instance();
    // The definitions may be absent, in which case the type names are not published and the rest
    // still is.
    if (ParameterSet* definitions = factory.get().findSubset(KEY::definitions))
        defineVariantTypes(*definitions);

    ParameterSet& systemFilters = library.createSubset(u"systemFilters");
    // Has to come ahead of importPath(), which would otherwise work on the set before the filters
    // of this system are in it.
    enumerateSystemFilters(systemFilters);
    factory.importPath(systemFilters, u"DirectShow.systemFilterRules");

    registerStreamFormats(factory);
    declareSource(library);
    declareConnector(library);
    declareFilter(library);
    declareDestination(library);
    describeEnvironment(library.createSubset(u"info"));
}

/// The media graph has no version of its own, and no overlay hardware behind it.
void DirectXModule::describeEnvironment(ParameterSet& info) const
{
    info.setString(u"RuntimeVersion", u"0.0");
    log(kLogInfo, "#W# Unable to create DirectDraw interface, limited video features.");
    // The subset has no content of its own here; its presence tells that there is a sound device.
    // Without one, the log line is the only trace and the announcement still succeeds.
    if (mg::hasSoundDevice())
        info.createSubset(u"DirectSound");
    else
        log(kLogInfo, "#W# Unable to create DirectSound interface, limited audio playback.");
}

std::unique_ptr<Module> DirectXModule::createModule(std::u16string_view name,
                                                    ParameterSet* parameters,
                                                    ContentInfo* contentIn, ContentInfo* contentOut)
{
    // Comparing a string view with these names compares the text, not the addresses, so the
    // caller's name may come from anywhere.
    if (name == SourceGraphModule::kName)
        return std::make_unique<SourceGraphModule>(parameters, contentIn, contentOut);
    if (name == DestinationGraphModule::kName)
        return std::make_unique<DestinationGraphModule>(parameters, contentIn, contentOut);
    if (name == FilterGraphModule::kName)
        return std::make_unique<FilterGraphModule>(parameters, contentIn, contentOut);
    // The connector takes no content info, unlike the other modules.
    if (name == GraphConnectorModule::kName)
        return std::make_unique<GraphConnectorModule>(parameters);
    // An unknown name is no exception here; the caller gets null.
    return nullptr;
}

} // namespace tamlin
