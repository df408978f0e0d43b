/*
 * Announces the QuickTime source and destination modules and creates them by name.
 * announceModules() checks the runtime environment and keeps the answer in m_isAvailable, on which
 * createModule() depends, so it has to run first; until then nothing is created. Both modules are
 * declared even if the runtime is missing, and the lack shows only when one is to be created.
 */
#include "tamlin/movie/quicktimemodulelibrary.h"

#include "mediagraph/filterlibrary.h"
#include "platform/componentfactory.h"
#include "tamlin/capabilities/declarations.h"
#include "tamlin/movie/quicktimedestination.h"
#include "tamlin/movie/quicktimesource.h"
#include "tamlin/process/modulefactory.h"

namespace tamlin {
namespace {

// Compared as a plain number: 0x05010000 is refused, 0x05020000 is accepted.
constexpr std::uint32_t kOldestToolbox = 0x05020000;
constexpr int kSourcePriority = 10000;

// The source offers the movie either in the internal formats or as ordinary audio and video. Only
// the internal formats match what the destination takes in.
void declareSource(ILibraryCapability& library)
{
    IModuleCapability& module = declareModule(
        library, QuickTimeSource::kName, TypeBit::AllProcessTypes, {QuickTimeDestination::kName});
    IFunctionCapability& decompose = module.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_QT);
    decompose.setPriority(kSourcePriority);
    withFormats(decompose, {},
                {kMovieInternalFormat.audio, kMovieInternalFormat.video, kAnyAudioFormat,
                 kAnyVideoFormat, TAMLIN_FOURCC_INFORMATION});
}

void declareDestination(ILibraryCapability& library)
{
    IModuleCapability& module = declareModule(
        library, QuickTimeDestination::kName,
        TypeBit::Playback | TypeBit::Standalone | TypeBit::Threaded, {QuickTimeSource::kName});
    // The empty last list means no outputs: the chain ends here. The input formats must stay the
    // same as those declared by the source, or the two no longer fit together.
    IFunctionCapability& playback = withFormats(
        module.addPlaybackFunction(), {kMovieInternalFormat.audio, kMovieInternalFormat.video}, {});
    playback.setTypeBits(TypeBit::DelayedConnection);
    playback.setPriority(0);
}

} // namespace

QuickTimeModuleLibrary::QuickTimeModuleLibrary()
    : ILogger("QuickTimeModule")
{}

void QuickTimeModuleLibrary::announceModules(ILibraryCapability& library)
{
    // Kept for createModule(), which does not check again. A runtime that appears later is noticed
    // only when the modules are announced anew.
    m_isAvailable = checkAvailability();
    log(kLogInfo, "QuickTime runtime environment %s",
        m_isAvailable ? "available" : "not available");

    ModuleFactory& factory = ModuleFactory::instance();
    factory.registerAudioFormat(kMovieInternalFormat.audio, u"QuickTime internal audio");
    factory.registerVideoFormat(kMovieInternalFormat.video, u"QuickTime internal video");
    declareSource(library);
    declareDestination(library);
    if (!m_isAvailable)
        log(kLogWarning, "QuickTime not present");
}

// False if the check object cannot be created, lacks the interface, or reports that QuickTime is
// absent. The first two are logged as errors with different codes.
bool QuickTimeModuleLibrary::checkAvailability() const
{
    using mediagraph::IQuickTimeCheck;
    const auto object = platform::createComponent(QString::fromLatin1(IQuickTimeCheck::kProgId));
    const auto check = object.as<IQuickTimeCheck>();
    if (!check) {
        // An object without the interface gives kNoInterface; no object at all gives
        // kClassNotRegistered.
        const auto reason = object ? mediagraph::kNoInterface : mediagraph::kClassNotRegistered;
        log(kLogError, "Unable to create instance of QuickTimeCheckObject %x",
            std::uint32_t(reason));
    }
    return check && check->IsQuickTimeAvailable();
}

// Returns null for a missing toolbox, for one that is too old, and for an unknown name. Only the
// first of these posts a warning, so callers must test the result in each case.
std::unique_ptr<Module> QuickTimeModuleLibrary::createModule(std::u16string_view name,
                                                             ParameterSet* parameters,
                                                             ContentInfo* contentIn,
                                                             ContentInfo* contentOut)
{
    // The toolbox is loaded only if the earlier check succeeded; both failures then share the null
    // test below.
    mediagraph::IMovieToolbox* toolbox = m_isAvailable ? mediagraph::loadMovieToolbox() : nullptr;
    if (!toolbox) {
        postWarning(IMMCU::WARNING_ENVIRONMENT_RUNTIME, u"QuickTime");
        return nullptr;
    }
    if (toolbox->version() < kOldestToolbox)
        return nullptr;

    if (name == QuickTimeSource::kName)
        return std::make_unique<QuickTimeSource>(*toolbox, parameters, contentIn, contentOut);
    // The destination gets no toolbox, since it creates its player from the movie in the source's
    // shared context.
    if (name == QuickTimeDestination::kName)
        return std::make_unique<QuickTimeDestination>(parameters, contentIn, contentOut);
    return nullptr;
}

} // namespace tamlin
