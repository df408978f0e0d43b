#include "tamlin/roles/filter.h"

#include "tamlin/base/exception.h"
#include "tamlin/process/modulefactory.h"

#include <algorithm>

namespace tamlin {
namespace {

/// What the converters' vector instructions may read past a row and past the frame.
constexpr std::size_t kRowPadding = 64;
constexpr std::size_t kFramePadding = 128;

constexpr PerKind<const char*> kDirectModeRefused{
    "#E# Filter: Failed to disable direct mode", "#E# Filter: Failed to disable video direct mode"};

void readEnd(ContentInfo& content, ParameterSet& role, ContentInfo::Kind kind)
{
    ContentInfo published(&role, kind);
    published.load();
    content.copyFrom(published);
    content.videoFormats = published.videoFormats;
}

/// IYUV and I420 are two names for one layout.
void unifyPlanarNames(VideoDescription& input, const VideoDescription& output)
{
    if (input.format == TAMLIN_FOURCC_IYUV && output.format == TAMLIN_FOURCC_I420)
        input.format = TAMLIN_FOURCC_I420;
}

bool haveSameSize(const VideoDescription& one, const VideoDescription& other)
{
    return one.width == other.width && one.height == other.height;
}

} // namespace

Filter::Filter(ParameterSet& parameters)
    : ILogger("Filter")
    , m_parameters(parameters)
    , m_inputInfo(&parameters, ContentInfo::Kind::In)
    , m_outputInfo(&parameters, ContentInfo::Kind::Out)
{
    parameters.addInteger(KEY::type, Conversion);
    parameters.createSubset(KEY::filterFunction);
    parameters.createSubset(KEY::module).setHandle(KEY::chunks, nullptr);
    parameters.addSymlink({}, KEY::function).addFlags(ParameterElement::INACTIVE);
    m_functionObserver.attach(this, &parameters, KEY::function);
    m_chunksObservation.attach(
        this, &parameters.root().requireSubset(u"process.chunks", "Filter: no 'process.chunks'"));
}

Filter::~Filter()
{
    releaseModules();
}

void Filter::functionAddNotify(ParameterElement& element)
{
    m_parameters.ensureSubset(KEY::filterFunction).addListElement(element);
}

void Filter::initialize(ProcessManager& manager)
{
    m_type = m_parameters.getInteger(KEY::type);
    if (m_type == Conversion)
        configureConversion();
    else if (m_type == Analysis)
        configureAnalysis(manager);
    m_initialized = true;
}

void Filter::close()
{
    releaseModules();
    for (const MediaKind kind : kMediaKinds)
        m_buffers[kind].allocate(0);
    m_parameters.removeParameter(KEY::CSCs);
    m_parameters.ensureSubset(KEY::module).addParameter(KEY::chunks, ParameterElement::HANDLE);
    m_initialized = false;
    m_pool = nullptr;
}

void Filter::releaseModules()
{
    m_module.reset();
    m_active = {};
    ModuleFunction::eraseRecord(m_parameters);
}

void Filter::setChanged(ParameterSet* chunks)
{
    m_pool = static_cast<ChunkPool*>(chunks->getHandle(KEY::sourcepool));
    if (!m_pool || !m_initialized)
        return;
    if (m_type == Analysis) {
        m_pool->setDirectMode(MediaKind::Audio, true);
    } else if (m_type == Conversion) {
        releaseModules();
        configureConversion();
    }
}

void Filter::readContentInfo()
{
    ParameterSet& root = m_parameters.root();
    readEnd(m_inputInfo, root.requireSubset(KEY::source, "Filter: unable to get source-set"),
            ContentInfo::Kind::Out);
    readEnd(m_outputInfo,
            root.requireSubset(KEY::destination, "Filter: unable to get destination-set"),
            ContentInfo::Kind::In);
}

void Filter::addModule(std::u16string_view name)
{
    ModuleFactory& factory = ModuleFactory::instance();
    factory.selectFunction(name, m_parameters, KEY::filterFunction,
                           m_parameters.root().getInteger(u"process.type"));
    m_module = factory.createModuleByName(name, m_parameters, &m_inputInfo, &m_outputInfo);
    if (!m_module)
        throw NotSupportedException(
            "Filter::initialize: Requested filter module failed to initialize");
}

void Filter::startModules()
{
    if (m_module)
        m_module->initialise(nullptr);
}

void Filter::configureConversion()
{
    if (!m_pool) {
        log(kLogInfo, "#I# destination configuration incomplete");
        return;
    }

    readContentInfo();
    if (m_inputInfo.hasVideo && m_outputInfo.hasVideo) {
        negotiateVideoFormat();
        m_active.video = videoDiffers();
        chooseBuffers(MediaKind::Video);
    }
    if (m_inputInfo.hasAudio && m_outputInfo.hasAudio) {
        m_active.audio = audioDiffers();
        chooseBuffers(MediaKind::Audio);
    }
    if (m_active.audio || m_active.video) {
        addModule(u"KavrelFilter");
        startModules();
    }
}

bool Filter::videoDiffers() const
{
    const VideoDescription& input = m_inputInfo.video;
    const VideoDescription& output = m_outputInfo.video;
    return input.format != output.format || input.pitch != output.pitch
           || !haveSameSize(input, output);
}

bool Filter::audioDiffers() const
{
    constexpr std::pair<std::int32_t AudioDescription::*, const char*> properties[] = {
        {&AudioDescription::bitsPerSample,
         "#I#  Source/Destination audio : sample sizes do not match"},
        {&AudioDescription::samplerate, "#I# Source/Destination audio : samplerates do not match"},
        {&AudioDescription::channels, "#I# Source/Destination audio : channel counts do not match"},
    };
    bool differs = false;
    for (const auto& [property, message] : properties) {
        if (m_inputInfo.audio.*property != m_outputInfo.audio.*property) {
            log(kLogInfo, message);
            differs = true;
        }
    }
    return differs;
}

/// Content that needs no conversion travels in the source's buffer, or else straight in the
/// destination's. For a conversion the source gets a buffer of the filter's if it has none, which
/// leaves the destination's for the result.
void Filter::chooseBuffers(MediaKind kind)
{
    if (m_pool->setDirectMode(kind, true) || !m_active[kind])
        return;

    m_buffers[kind].allocate(ownBufferSize(kind));
    Chunk definition;
    definition.part(kind) = {.state = ChunkPart::Data, .resource = &m_buffers[kind]};
    m_pool->addDirectChunk(definition);
    if (!m_pool->setDirectMode(kind, true))
        throw NotSupportedException(kDirectModeRefused[kind]);
}

std::size_t Filter::ownBufferSize(MediaKind kind)
{
    const auto sizeOf = [](std::int32_t value) {
        return static_cast<std::size_t>(std::max(value, 0));
    };
    if (kind == MediaKind::Audio)
        return sizeOf(m_inputInfo.audio.unitSize);

    const VideoDescription& video = m_inputInfo.video;
    const std::size_t paddedPlanes =
        (sizeOf(video.width) + kRowPadding) * sizeOf(video.height) * 3 / 2;
    return std::max(sizeOf(video.unitSize), video.format == TAMLIN_FOURCC_I420 ? paddedPlanes : 0)
           + kFramePadding;
}

void Filter::negotiateVideoFormat()
{
    VideoDescription& input = m_inputInfo.video;
    const VideoDescription& output = m_outputInfo.video;
    unifyPlanarNames(input, output);

    const FourCC wanted = chooseSourceFormat();
    const bool resize = m_inputInfo.videoFormats.scalable && !haveSameSize(input, output);
    if (wanted != input.format || resize)
        requestSourceVideo(wanted != input.format ? std::optional(wanted) : std::nullopt, resize);
    unifyPlanarNames(input, output);
}

FourCC Filter::chooseSourceFormat() const
{
    const FourCC current = m_inputInfo.video.format;
    const FourCC target = m_outputInfo.video.format;
    const auto isConvertible = [&](FourCC format) {
        return ModuleFactory::instance().checkColourConversion(format, target);
    };
    if (current == target)
        return current;

    if (!m_inputInfo.videoFormats.formatChanges) {
        if (isConvertible(current))
            return current;
        constexpr const char* failure = "Filter: required colorspace conversion not supported";
        log(kLogWarning, failure);
        throw NotSupportedException(failure);
    }

    // Best is no conversion, then no change at the source, then the first that can be converted.
    const std::vector<FourCC>& offered = m_inputInfo.videoFormats.formats;
    if (std::ranges::count(offered, target) > 0)
        return target;
    if (std::ranges::count(offered, current) > 0 && isConvertible(current))
        return current;
    const auto found = std::ranges::find_if(offered, isConvertible);
    if (found == offered.end())
        throw NotSupportedException("#E# Filter: required colorspace conversion not supported");
    return *found;
}

void Filter::requestSourceVideo(std::optional<FourCC> format, bool resize)
{
    ParameterSet* video = m_parameters.root().findSubset(u"source.content-out.video");
    if (!video)
        return;
    if (format)
        video->setInteger(KEY::format, static_cast<std::int32_t>(*format));
    if (resize) {
        video->setInteger(KEY::width, m_outputInfo.video.width);
        video->setInteger(KEY::height, m_outputInfo.video.height);
    }
    video->notify();
    m_parameters.root().requireSubset(u"source.UPDATE").notify();
    readContentInfo();

    if (format)
        log(kLogInfo, m_inputInfo.video.format == format ? "#I# Format Changed"
                                                         : "#E#  Format request failed");
    if (resize) {
        log(kLogInfo, haveSameSize(m_inputInfo.video, m_outputInfo.video)
                          ? "#I# Video dimensions from source changed"
                          : "#W# Video dimensions request failed");
    }
}

void Filter::configureAnalysis(ProcessManager& manager)
{
    m_parameters.setString(KEY::requestedFunction, u"notImplemented");
    readContentInfo();
    addModule(analysisModuleName());

    if (m_inputInfo.video.format == kGraphInternalVideo
        || m_inputInfo.audio.format == kGraphInternalAudio) {
        if (m_module->function().converts(MediaKind::Audio))
            manager.addAudioFilter(*m_module);
        else
            manager.addVideoFilter(*m_module);
        return;
    }

    for (const MediaKind kind : kMediaKinds) {
        m_active[kind] = m_inputInfo.has(kind);
        if (m_pool && m_active[kind])
            m_pool->setDirectMode(kind, true);
    }
    try {
        startModules();
    } catch (const Exception& exception) {
        log(kLogInfo, "%s", exception.message());
        throw;
    }
}

std::u16string Filter::analysisModuleName()
{
    const auto guard = ParameterSet::lock();
    ParameterSet& requested = m_parameters.ensureSubset(KEY::filterFunction);
    if (const ParameterElement* last = requested.elementAt(requested.size() - 1))
        return ModuleFactory::instance().moduleNameOf(KeyPath(last->getStringValue())).text();
    return m_inputInfo.hasVideo ? u"KavrelPreviewer" : u"KavrelAnalyzer";
}

Chunk* Filter::process(Chunk* chunk)
{
    HeldChunk held(chunk);
    if (chunk && m_active.video && chunk->video.hasData())
        processVideo(*chunk);
    if (chunk && m_active.audio && chunk->audio.hasData())
        processAudio(*chunk);
    return held.release();
}

void Filter::processVideo(Chunk& chunk)
{
    processPart(MediaKind::Video, chunk);
}

void Filter::processAudio(Chunk& chunk)
{
    processPart(MediaKind::Audio, chunk);
}

void Filter::processPart(MediaKind kind, Chunk& chunk)
{
    const auto pass = kind == MediaKind::Audio ? &Module::processAudio : &Module::processVideo;
    if (m_type == Analysis) {
        (*m_module.*pass)(&chunk, &chunk);
        return;
    }

    if (!m_pool)
        throw OutOfResourceException(
            "#E# Filter is out of data chunks resource, process not configured");
    // The destination may still hold all of its buffers; once the stream stops, none comes.
    const HeldChunk result(m_pool->takeFreeOutput(kind));
    if (!result)
        return;
    result->part(kind).state = chunk.part(kind).state;
    result->part(kind).time = chunk.part(kind).time;
    (*m_module.*pass)(&chunk, result.get());
    // The chunk goes on with the result; the input's buffer returns to the pool.
    std::swap(chunk.part(kind), result->part(kind));
}

} // namespace tamlin
