/*
 * Announces the built-in modules to the engine and creates them by name. announceModules registers
 * the format names, then describes each module's inputs, outputs and settings. Two members filled
 * on the way are needed later: the filter's capability holds the address of the conversion table,
 * and createModule passes the callback type to each previewer. So announcing must come before
 * creating, and the library must live as long as its capabilities are used.
 */
#include "tamlin/builtin/kavrelmodulelibrary.h"

#include "tamlin/builtin/kavrelanalyzer.h"
#include "tamlin/builtin/kavrelfilter.h"
#include "tamlin/builtin/kavrelpreviewer.h"
#include "tamlin/builtin/kavrelsource.h"
#include "tamlin/capabilities/declarations.h"
#include "tamlin/immcu.h"

namespace tamlin {
namespace {

constexpr int kSourcePriority = 10000;

// Registers these names with the shared factory rather than with the library that is being
// announced.
void registerFormats(ModuleFactory& factory)
{
    factory.registerDatatype(TAMLIN_FOURCC_DATATYPE_AMR, u"AMR");
    factory.registerDatatype(TAMLIN_FOURCC_DATATYPE_MP4, u"MP4");
    factory.registerDatatype(TAMLIN_FOURCC_DATATYPE_ADTS, u"ADTS");
    factory.registerDatatype(TAMLIN_FOURCC_DATATYPE_3GP, u"3GP");

    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_AMR, u"AMR_NB");
    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_AMRWB, u"AMR_WB");
    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_AAC_MAIN, u"AAC_Main");
    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_AAC_LC, u"AAC_LC");
    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_AAC_SSR, u"AAC_SSR");
    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_AAC_LTP, u"AAC_LTP");
    factory.registerAudioFormat(TAMLIN_FOURCC_KAVREL_eAACplus, u"eAACplus");

    factory.registerVideoFormat(TAMLIN_FOURCC_KAVREL_H263, u"H263");
    factory.registerVideoFormat(TAMLIN_FOURCC_KAVREL_AVC_BASE, u"AVC");
    factory.registerVideoFormat(TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_0, u"MPEG4_VSP");
}

void announceSource(ILibraryCapability& library)
{
    IModuleCapability& source = library.createModuleCapability(KavrelSource::kName);
    source.setTypeBits(TypeBit::SourceInfo | TypeBit::MetaOnly);
    for (const FourCC type : {TAMLIN_FOURCC_DATATYPE_AMR, TAMLIN_FOURCC_DATATYPE_ADTS,
                              TAMLIN_FOURCC_DATATYPE_3GPP, TAMLIN_FOURCC_DATATYPE_MP3}) {
        // Each container type gets a decompose function of its own, with the same priority and
        // information as its only output.
        IFunctionCapability& function = source.addDecomposeFunction(type);
        function.setPriority(kSourcePriority);
        function.addOutput(TAMLIN_FOURCC_INFORMATION);
    }
}

/// A module that watches a stream of one format go by.
IModuleCapability& announceWatcher(ILibraryCapability& library, const char16_t* name, FourCC format)
{
    IModuleCapability& module = declareModule(library, name,
                                              TypeBit::SourceInfo | TypeBit::SourceAnalyze
                                                  | TypeBit::MetaOnly | TypeBit::StaticFormats,
                                              {});
    IFunctionCapability& function = module.addFilterFunction();
    function.setTypeBits(TypeBit::InPlace);
    // The same format on both sides, since a watcher hands the stream on as it came.
    withFormats(function, {format}, {format});
    return module;
}

} // namespace

// The previewer comes last here, but the step that matters to createModule is that it has run at
// all: it fills m_previewerCallback.
void KavrelModuleLibrary::announceModules(ILibraryCapability& library)
{
    registerFormats(ModuleFactory::instance());
    announceSource(library);
    announceFilter(library);
    announceWatcher(library, KavrelAnalyzer::kName, TAMLIN_FOURCC_WAVE_PCM);
    announcePreviewer(library);
}

// Compares with the same kName constants that the announcements use, so an announced name cannot
// differ from the one created here. A new module needs an entry in both places.
std::unique_ptr<Module> KavrelModuleLibrary::createModule(std::u16string_view name,
                                                          ParameterSet* parameters,
                                                          ContentInfo* contentIn,
                                                          ContentInfo* contentOut)
{
    if (name == KavrelSource::kName)
        return std::make_unique<KavrelSource>(parameters, contentIn, contentOut);
    if (name == KavrelFilter::kName)
        return std::make_unique<KavrelFilter>(parameters, contentIn, contentOut);
    if (name == KavrelAnalyzer::kName)
        return std::make_unique<KavrelAnalyzer>(parameters, contentIn, contentOut);
    if (name == KavrelPreviewer::kName)
        return std::make_unique<KavrelPreviewer>(parameters, contentIn, contentOut,
                                                 m_previewerCallback);
    // An unknown name is no error here; the caller gets a null pointer and decides.
    return nullptr;
}

void KavrelModuleLibrary::announceFilter(ILibraryCapability& library)
{
    IModuleCapability& filter = library.createModuleCapability(KavrelFilter::kName);
    filter.setTypeBits(TypeBit::AllProcessTypes | TypeBit::Filters);
    IFunctionCapability& function = filter.addFilterFunction();
    // One function serves both kinds of stream. The video entry is a wildcard, and the table below
    // names the colour format pairs.
    for (const FourCC format : {TAMLIN_FOURCC_WAVE_PCM, kAnyVideoFormat}) {
        function.addInput(format);
        function.addOutput(format);
    }

    // Assigned as a whole, so announcing again does not double the entries. I420 and UYVY are also
    // paired with themselves, for pictures whose colour format stays the same.
    m_colourConversions = {
        {TAMLIN_FOURCC_XRGB, TAMLIN_FOURCC_I420},   {TAMLIN_FOURCC_RGB24, TAMLIN_FOURCC_I420},
        {TAMLIN_FOURCC_RGB565, TAMLIN_FOURCC_I420}, {TAMLIN_FOURCC_BGR565, TAMLIN_FOURCC_I420},
        {TAMLIN_FOURCC_XRGB, TAMLIN_FOURCC_RGBA},   {TAMLIN_FOURCC_XRGB, TAMLIN_FOURCC_BGRA},
        {TAMLIN_FOURCC_I420, TAMLIN_FOURCC_UYVY},   {TAMLIN_FOURCC_I420, TAMLIN_FOURCC_RGB24},
        {TAMLIN_FOURCC_I420, TAMLIN_FOURCC_I420},   {TAMLIN_FOURCC_YV12, TAMLIN_FOURCC_I420},
        {TAMLIN_FOURCC_I420, TAMLIN_FOURCC_YV12},   {TAMLIN_FOURCC_UYVY, TAMLIN_FOURCC_UYVY},
    };
    // The capability receives the address of the member, not of a local table, so the pointer
    // stays good after this method returns.
    filter.setHandle(KEY::CSCs, &m_colourConversions);
}

// Describes the previewer as a watcher of RGB24, then adds its settings and the parameters through
// which a client follows the run. The callback type is registered on the way, and the links below
// are built from its keys.
void KavrelModuleLibrary::announcePreviewer(ILibraryCapability& library)
{
    using enum ParameterElement::Flag;

    IModuleCapability& previewer =
        announceWatcher(library, KavrelPreviewer::kName, TAMLIN_FOURCC_RGB24);
    // KavrelPreviewer::readConfiguration looks these two up again by module name and key each time
    // it is initialised, so a changed value counts from the next run on.
    ParameterSet& config = previewer.createSubset(KEY::config);
    config.addInteger(KavrelPreviewer::kThresholdKey, KavrelPreviewer::kDefaultThreshold);
    config.addInteger(KavrelPreviewer::kFrameLimitKey, KavrelPreviewer::kDefaultFrameLimit);

    // A client finds here where to install its handler, and how to ask for the next frame.
    ParameterSet& context = *previewer.getConfigurationContext(
        IMMCU::INTERFACE_CALL_SETPARAMETERS, u"process.type", IMMCU::PROCESS_TYPE_SOURCEANALYZE);
    m_previewerCallback = ModuleFactory::instance().registerCallbackType(u"previewerCallback");
    // Refers into the member, so it is taken only after the registration has filled it.
    const KeyPath& typeKey = m_previewerCallback.typeKey;
    // Leads to the key where initialise of the previewer looks for a handler. One installed there
    // switches the previewer to callback mode.
    context.addSymlink(m_previewerCallback.interfaceKey, KEY::callback,
                       u"Callback handler (IMMCUCallback)", nullptr, ENUM_RELATION);
    // The link carries the key of the type as its fixed value, and a client can only read it.
    context
        .addSymlink(typeKey, KEY::callbackType, u"Callback-type identifier", typeKey.c_str(),
                    FIXED_RELATION)
        .addFlags(READ_ONLY);
    // Names the parameter that releases a waiting previewer: a value other than 0 in it asks for
    // the next frame.
    context
        .addSymlink(u"process.control.next", KEY::next,
                    u"Path to step-frame control parameter during process", nullptr, ENUM_RELATION)
        .addFlags(READ_ONLY | INACTIVE);
}

} // namespace tamlin
