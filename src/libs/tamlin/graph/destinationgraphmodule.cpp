/*
 * Builds the end of a media graph and connects it. For playback it places renderers and reports
 * what cannot be rendered. For a conversion it defines the destination parameters and then reacts
 * to them: a format places its encoder, and the location places the file writer, creates the file,
 * publishes what the encoders accept and requests the connection. The input format setters then
 * link source, encoder and writer. The formats should therefore be set before the location, since
 * the extension chooses encoders just when no format has done so.
 */
#include "tamlin/graph/destinationgraphmodule.h"

#include "tamlin/base/exception.h"
#include "tamlin/graph/playbackrenderers.h"
#include "tamlin/process/moduleconnection.h"
#include "tamlin/process/modulefactory.h"

#include <algorithm>

namespace tamlin {
namespace {

using namespace mg::classes;

constexpr char16_t kHighEfficiencyTag[] = u"eAACp";

struct FormatEncoder
{
    FourCC format;
    const char* logName;
    Guid encoder;
};

// Both AAC formats use the same encoder class; the variant tag added in audioFormatNotify() tells
// them apart.
constexpr FormatEncoder kAudioEncoders[] = {
    {TAMLIN_FOURCC_KAVREL_AMR, "AMR", kAmrNbEncoder},
    {TAMLIN_FOURCC_KAVREL_AMRWB, "AWB", kAmrWbEncoder},
    {TAMLIN_FOURCC_KAVREL_AAC_LC, "AAC", kAacEncoder},
    {TAMLIN_FOURCC_KAVREL_eAACplus, "eAAC+", kAacEncoder},
};

constexpr FormatEncoder kVideoEncoders[] = {
    {TAMLIN_FOURCC_KAVREL_AVC_BASE, "H264", kH264Encoder},
    {TAMLIN_FOURCC_KAVREL_H263, "H263", kH263Encoder},
};

struct ExtensionEncoders
{
    std::u16string_view extension;
    PerKind<Guid> encoders;
    const char16_t* variantTag;
};

// Extensions are in lower case and without the dot, as extensionOf() returns them. A null encoder
// means that the row offers none for that kind.
constexpr ExtensionEncoders kExtensions[] = {
    {u"aac", {kAacEncoder, {}}, u"aac"},
    {u"amr", {kAmrNbEncoder, {}}, nullptr},
    {u"awb", {kAmrWbEncoder, {}}, nullptr},
    {u"m4a", {kAacEncoder, {}}, kHighEfficiencyTag},
    {u"mp4", {kAacEncoder, kH264Encoder}, nullptr},
    {u"3gp", {kAmrNbEncoder, kH263Encoder}, nullptr},
};

// Null when the table has no row for the format, which the callers take as a reason to leave the
// encoders as they are.
const FormatEncoder* encoderFor(std::span<const FormatEncoder> table,
                                const ParameterElement& format)
{
    const auto found =
        std::ranges::find(table, FourCC(format.getIntegerValue()), &FormatEncoder::format);
    return found == table.end() ? nullptr : &*found;
}

// "Clip.MP4" gives "mp4". A location without a dot gives an empty string, which matches no row of
// kExtensions.
std::u16string extensionOf(std::u16string_view location)
{
    const std::size_t dot = location.rfind(u'.');
    return dot == location.npos ? std::u16string() : toLower(location.substr(dot + 1));
}

// Creates the subset if needed, sets each key to 0 and returns the set so that the caller can add
// to it.
ParameterSet& defineIntegers(ParameterSet& parent, KEY name, std::initializer_list<KEY> keys)
{
    ParameterSet& set = parent.ensureSubset(name);
    for (const KEY key : keys)
        set.addInteger(key, 0);
    return set;
}

// Compares the files themselves and not their spelling, so two different paths to one file count
// as the same. An error gives false, as when neither file exists.
bool isSameFile(const std::u16string& a, const std::u16string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(toUtf8(a), toUtf8(b), error);
}

bool fileExists(const std::u16string& location)
{
    std::error_code error;
    return std::filesystem::exists(toUtf8(location), error);
}

void removeFile(const std::u16string& location)
{
    // The error is dropped on purpose: this runs while another exception is being handled, and a
    // new one would replace it.
    std::error_code error;
    std::filesystem::remove(toUtf8(location), error);
}

} // namespace

DestinationGraphModule::DestinationGraphModule(ParameterSet* parameters, ContentInfo* contentIn,
                                               ContentInfo* contentOut)
    : GraphModule("DestinationGraph", parameters, contentIn, contentOut)
{}

bool DestinationGraphModule::isPlayback() const
{
    // Every process type other than a conversion counts as playback.
    return processType() != IMMCU::PROCESS_TYPE_CONVERT;
}

void DestinationGraphModule::initialise(mcuIO*)
{
    // The graph has to be joined first, because the control and the placing of filters below use
    // m_context.graph.
    joinGraph(requireUpstreamContext());
    auto* surface = static_cast<platform::IVideoSurface*>(root().getHandle(u"process.handle"));
    // A conversion has no window, so a missing surface matters just for playback.
    if (isPlayback() && !surface)
        throw FatalException("Destination:: Application WindowHandle not set");

    using Mode = GraphModuleControl::Mode;
    m_control.init(m_context.graph, isPlayback() ? Mode::Playback : Mode::Conversion,
                   root().findSubset(u"process.progress"), component(),
                   u"destinationGraphModuleThr");
    setControlInterface(&m_control);

    if (isPlayback())
        preparePlayback(surface);
    else
        defineDestinationParameters();
}

void DestinationGraphModule::deinitialise()
{
    // The observers go first, so that no parameter change can reach a handler while the graph is
    // being taken apart. The filter pointers are cleared before the context is released, so none
    // is left pointing into a graph that is gone.
    m_volumeObserver.detach();
    m_audioFormatObserver.detach();
    m_videoFormatObserver.detach();
    m_locationObserver.detach();
    m_control.releaseGraph();
    m_encoders = {};
    m_sink = nullptr;
    m_context.release();
}

void DestinationGraphModule::preparePlayback(platform::IVideoSurface* surface)
{
    const PlaybackRenderers renderers(requireUpstreamContext(), *this);
    const PerKind<bool> rendered = renderers.rendered();
    // Having neither sound nor picture is fatal; lacking one of them gives a warning and playback
    // goes on with the other.
    if (!rendered.audio && !rendered.video)
        failCannotRender(u"DirectShow/Filter");
    if (!rendered.audio) {
        postWarning(renderers.lacksSoundDevice() ? IMMCU::WARNING_AUDIO_DEVICE
                                                 : IMMCU::WARNING_ENVIRONMENT_CAPABLE,
                    u"DirectShow/Audio");
    }
    if (!rendered.video)
        postWarning(IMMCU::WARNING_ENVIRONMENT_CAPABLE, u"DirectShow/Video");

    if (ContentInfo* content = contentOut()) {
        content->hasAudio = rendered.audio;
        content->hasVideo = rendered.video;
    }
    addInputFormat(AMMediatype_FormatCapability::blank(MediaKind::Audio));
    if (rendered.video) {
        addInputFormat(AMMediatype_FormatCapability::blank(MediaKind::Video));
        m_control.attachVideoWindow(surface);
    }

    if (m_control.isSeekable())
        root().setInteger(u"process.control.capabilities.seekable", 1);
    // Attached last, when the control is ready to take a volume.
    m_volumeObserver.attach(this, parameters()->findSubset(KEY::playback), KEY::volume);
}

void DestinationGraphModule::volumeNotify(ParameterElement& volume)
{
    // Values of another type are ignored, and negative ones become 0 before the cast, which would
    // otherwise turn -1 into a huge volume.
    if (volume.getType() == ParameterElement::INTEGER)
        m_control.setVolume(unsigned(std::max(volume.getIntegerValue(), 0)));
}

void DestinationGraphModule::defineDestinationParameters()
{
    using enum KEY;
    ParameterSet& set = *parameters();
    // The keys get their zeros before the observers are attached below, so these first values do
    // not trigger the handlers.
    defineIntegers(set, container, {type, size, duration});
    ParameterSet& audioSet =
        defineIntegers(set, audio, {unitsize, samplerate, channels, format, block, bitrate, vbr});
    ParameterSet& videoSet = defineIntegers(
        set, video, {unitsize, framerate, bitrate, width, height, format, pitch, bpp, aspect});
    audioSet.setString(codec, {});
    videoSet.setString(codec, {});

    m_audioFormatObserver.attach(this, &audioSet, format);
    m_videoFormatObserver.attach(this, &videoSet, format);
    m_locationObserver.attach(this, &set, location);

    ModuleFactory& factory = ModuleFactory::instance();
    factory.importPath(set.ensureSubset(module), u"DirectShow.module");
    ParameterSet& contexts = root().requireSubset(u"process.configurationContext");
    // Cleared so that the imported contexts do not mix with those of an earlier set-up.
    contexts.clear();
    factory.importPath(contexts, u"DirectShow.configurationContext");
}

void DestinationGraphModule::audioFormatNotify(ParameterElement& format)
{
    // Cleared even when the format turns out to be unknown, so that a tag from the previous format
    // or extension cannot affect the next encoder.
    m_variantTags.clear();
    const FormatEncoder* choice = encoderFor(kAudioEncoders, format);
    if (!choice)
        return;
    log(kLogInfo, "audioFormatNotify(%s)", choice->logName);
    if (choice->format == TAMLIN_FOURCC_KAVREL_eAACplus)
        m_variantTags.push_back(kHighEfficiencyTag);
    placeEncoder(MediaKind::Audio, choice->encoder);
}

void DestinationGraphModule::videoFormatNotify(ParameterElement& format)
{
    // An unknown format keeps the video encoder that is already placed, if there is one.
    if (const FormatEncoder* choice = encoderFor(kVideoEncoders, format)) {
        log(kLogInfo, "videoFormatNotify(%s)", choice->logName);
        placeEncoder(MediaKind::Video, choice->encoder);
    }
}

void DestinationGraphModule::composeFileNotify(ParameterElement&)
{
    const std::u16string location = parameters()->getString(KEY::location);
    const std::u16string extension = extensionOf(location);
    log(kLogInfo, "starting composeFileNotify \"%s\"", location);

    // One encoder is enough to skip the extension. If just an audio format was set, an "mp4"
    // location does not add a video encoder.
    if (!m_encoders.audio && !m_encoders.video)
        placeEncodersFor(extension);
    placeSink();
    // Has to be asked before createFile(), after which the file may exist either way. The answer
    // decides whether a failure may delete the file: one that was there before is kept.
    const bool isNewFile = !fileExists(location);
    createFile(location);
    // Must come before the connection is requested, so that the formats on offer are those of the
    // encoders now in place.
    for (const MediaKind kind : kMediaKinds)
        publishEncoderInputs(kind);
    // A null class id tells the rest of the graph that there is no audio encoder.
    m_context.audioEncoder = m_encoders.audio ? m_encoders.audio->GetClassID() : Guid();

    if (requireUpstreamContext().freeRunning)
        m_context.graph->removeSyncSource();
    try {
        requestDelayedConnection();
    } catch (...) {
        // A chain that cannot be made writes nothing, so it leaves no empty file behind.
        if (isNewFile)
            removeFile(location);
        throw;
    }

    // The writer puts the movie box first by itself.
    if (extension == u"m4a")
        parameters()->setInteger(u"m4a_postprocess", 0);
}

// Puts a filter of the class into the graph and into `slot`, in place of the one there. Without
// `force`, a filter of the same class is kept. If the old filter cannot be removed, `slot` still
// refers to it; if the new one cannot be added, `slot` is null. Both cases return false.
bool DestinationGraphModule::placeFilter(const Guid& classId, mg::CBaseFilter*& slot, bool force)
{
    if (slot && !force && slot->GetClassID() == classId)
        return true;
    if (slot && mg::failed(m_context.graph->RemoveFilter(*slot)))
        return false;

    slot = addFilter(classId);
    if (slot)
        log(kLogInfo, "added filter - %s", classId.toString());
    return slot != nullptr;
}

void DestinationGraphModule::placeEncoder(MediaKind kind, const Guid& classId)
{
    // Not forced, so choosing the same format again keeps the encoder and its place in the graph.
    if (!placeFilter(classId, m_encoders[kind], false))
        throw NotSupportedException(
            formatText("Adding %s filter to graph failed", kKindWord[kind]));
}

// Places the encoders that the extension's row names, but just for the kinds the source has a pin
// for. An "mp4" location with a source that has no video gets the AAC encoder alone.
void DestinationGraphModule::placeEncodersFor(std::u16string_view extension)
{
    log(kLogInfo, "no configured filters -> adding filters");
    const auto* choice = std::ranges::find(kExtensions, extension, &ExtensionEncoders::extension);
    if (choice != std::end(kExtensions)) {
        if (choice->variantTag)
            m_variantTags.push_back(choice->variantTag);
        for (const MediaKind kind : kMediaKinds) {
            if (requireUpstreamContext().pins[kind] && !choice->encoders[kind].isNull())
                placeEncoder(kind, choice->encoders[kind]);
        }
    }
    // Reached with no encoder when the extension is unknown, or when its row and the source's pins
    // have no kind in common.
    if (!m_encoders.audio && !m_encoders.video)
        throw NotSupportedException("Configuration not supported");
}

void DestinationGraphModule::placeSink()
{
    // Forced, so each new location gets a fresh file writer even though the class is the same.
    const bool isPlaced = placeFilter(kFileWriter, m_sink, true);
    // Set before the failure is reported, because the old writer may already be gone and the
    // control must not keep a pointer to it.
    m_control.setSeekingFilter(m_sink);
    if (!isPlaced)
        throw NotSupportedException("Adding sink filter to graph failed");
    // A missing or negative duration is passed on as 0.
    m_control.setStopPosition(std::max(parameters()->getInteger(u"container.duration"), 0));

    const std::int32_t freeSpace = parameters()->getInteger(u"metadata.request.free");
    if (freeSpace <= 0)
        return;
    // A failure here is logged and the conversion goes on, unlike the failures above.
    if (mg::failed(SetFilterProperty(*m_sink, "FreeAtomSize", std::uint32_t(freeSpace))))
        log(kLogError, "Cannot set free atom size to muxer (%d)", freeSpace);
    else
        log(kLogInfo, "Free atom size set to muxer (%d)", freeSpace);
}

void DestinationGraphModule::createFile(const std::u16string& location)
{
    // The cast also gives null when the writer does not offer the file interface, and nothing can
    // be written without it.
    auto* writer = dynamic_cast<mg::IFileSinkFilter*>(m_sink);
    if (!writer)
        throw NotSupportedException("Accessing IFileSinkFilter failed");

    // Checked before the name is set, since opening the source file for writing would destroy what
    // is about to be read. The || then skips SetFileName() altogether.
    const bool wouldEraseSource = isSameFile(location, root().getString(u"source.location"));
    if (wouldEraseSource || mg::failed(writer->SetFileName(toUtf8(location)))) {
        log(kLogError, "Cannot create %s", location);
        throw OutOfResourceException("Destination file creation failed");
    }
}

// Offers the input types listed for the placed encoder as this module's input formats, one
// capability per type. The old ones are removed before the check for an encoder, so a kind that
// has none ends up offering nothing.
void DestinationGraphModule::publishEncoderInputs(MediaKind kind)
{
    // What an earlier encoder took no longer counts.
    connectionCapability()->removeParameter(kInputRole[kind]);
    if (!m_encoders[kind])
        return;

    const FilterRecord& record =
        *m_context.filterManager->findByClsid(m_encoders[kind]->GetClassID());
    for (const mg::PartialType& input : record.inputs) {
        auto format = AMMediatype_FormatCapability::blank(kind);
        format.setMajorType(input.majorType);
        format.setSubtype(input.subtype);
        // The capability is added first and its properties are filled in through the returned
        // reference.
        IFormatCapability& added = addInputFormat(std::move(format));

        ParameterSet* properties = record.inputProperties();
        // The cast relies on blank(kind) having made a capability of the matching kind.
        if (properties && kind == MediaKind::Audio)
            static_cast<IAudioFormatCapability&>(added).setFromParameters(*properties);
        else if (properties)
            static_cast<IVideoFormatCapability&>(added).setFromParameters(*properties);
    }
}

bool DestinationGraphModule::setAudioInputFormat(IAudioFormatCapability& format)
{
    // Only by trying can one tell whether the AAC encoder takes a format as it is.
    if (m_encoders.audio && m_encoders.audio->GetClassID() == kAacEncoder)
        inputConnection()->setRetryFlag(MediaKind::Audio);
    // The encoder is connected first, and the base class gets the format after that has worked. In
    // playback there is no encoder to connect, so the format goes straight to the base class.
    return (isPlayback() || connectEncoder(MediaKind::Audio, format))
           && Module::setAudioInputFormat(format);
}

bool DestinationGraphModule::setVideoInputFormat(IVideoFormatCapability& format)
{
    return (isPlayback() || connectEncoder(MediaKind::Video, format))
           && Module::setVideoInputFormat(format);
}

// Links source, encoder and file writer for one kind with the given format, and returns whether it
// worked. It can be called again with another format, because it begins by undoing the links of
// the attempt before.
bool DestinationGraphModule::connectEncoder(MediaKind kind, const IFormatCapability& format)
{
    // The connection needs the complete media type, which is available just when the format is one
    // of this graph's own capabilities.
    const auto* stored = AMMediatype_FormatCapability::of(format);
    if (!stored)
        return false;
    const std::u16string call = formatText("set%sInputFormat", kCapitalKindWord[kind]);
    log(kLogInfo, "starting %s %s", call, stored->type.subtype.toString());

    mg::CBaseFilter* encoder = m_encoders[kind];
    mg::CBaseOutputPin* source = requireUpstreamContext().pins[kind];
    // An encoder is missing when neither a format nor the extension called for this kind, and the
    // format is then refused.
    if (!m_sink || !encoder || !source)
        return false;

    // Logs the outcome of a step and turns its status into a bool, so that the && chain below
    // stops at the first step that fails.
    const auto succeeds = [&](const char* step, mg::Status status, const char* remark = "") {
        if (mg::failed(status))
            log(kLogError, "%s: %s failed", call, step);
        else
            log(kLogInfo, "%s: %s ok%s", call, step, remark);
        return !mg::failed(status);
    };
    // The tags choose among audio defaults, so a video encoder gets an empty list.
    const auto tags = kind == MediaKind::Audio ? m_variantTags : std::vector<std::u16string>();
    // Kept in a variable because the log remark below depends on it: kFalse means that the encoder
    // had no links yet.
    const mg::Status disconnected = DisconnectPins(*encoder);
    // The order matters: the encoder gets its properties while it is disconnected, and its input
    // is linked before its output, so that the format is settled when the writer is connected.
    return succeeds("disconnect filter", disconnected,
                    disconnected == mg::kFalse ? " (nothing to disconnect)" : "")
           && succeeds("set parameters", m_context.filterManager->setFilterPropertiesByClsid(
                                             *encoder, encoder->GetClassID(), tags))
           && succeeds("connect to source", ConnectPinToFilter(*source, *encoder, &stored->type))
           && succeeds("connect to muxer", ConnectFilters(*encoder, *m_sink));
}

} // namespace tamlin
