#include "tamlin/roles/destination.h"

#include "tamlin/base/exception.h"
#include "tamlin/process/controlrequest.h"
#include "tamlin/process/modulefactory.h"
#include "tamlin/roles/metadata.h"

#include <algorithm>
#include <utility>

namespace tamlin {
namespace {

constexpr int kDefaultFreeSpace = 2048;
constexpr double kDefaultRate = 25.0;
constexpr int kFullVolume = 100;
constexpr int kRectangleSize = 16;
constexpr std::uint32_t kRectangleFlag = 0x02000000;
constexpr const char16_t* kPostProcess = u"m4a_postprocess";
/// A free box up to here lies in front of the media data, where the movie box already is.
constexpr std::int64_t kFileHeaderEnd = 40;
/// How long the end of a run waits for the module to take the chunks that are queued for it.
constexpr std::chrono::seconds kLongestConsumption{5};

constexpr PerKind<FourCC> kAnyFormat{kAnyAudioFormat, kAnyVideoFormat};
constexpr PerKind<const char*> kMissingModule{"Audio/%s@Destination", "Video/%s:Destination"};

} // namespace

Destination::Destination(ParameterSet& parameters)
    : ILogger("Destination")
    , m_parameters(parameters)
    , m_chunksSet(
          parameters.root().requireSubset(u"process.chunks", "Destination: no 'process.chunks'"))
    , m_syncSet(parameters.root().requireSubset(u"process.sync", "Destination: no 'process.sync'"))
{
    initParameters();
}

void Destination::initParameters()
{
    const auto guard = ParameterSet::lock();
    ModuleFunction::eraseRecord(m_parameters);
    m_parameters.removeParameter(kPostProcess);
    m_parameters.addInteger(KEY::type, Playback);
    m_parameters.addParameter(KEY::location, ParameterElement::STRING);
    m_parameters.addParameter(KEY::syncsource, ParameterElement::HANDLE);

    ParameterSet& metadata = m_parameters.createSubset(KEY::metadata);
    metadata.createSubset(u"request").addInteger(KEY::free, kDefaultFreeSpace);
    ParameterSet& config = metadata.createSubset(KEY::config);
    config.addInteger(KEY::type, 0);
    config.addSymlink(m_parameters.keyPathOf(KEY::location), KEY::path);

    ParameterSet& capabilities = m_parameters.createSubset(KEY::capabilities);
    for (const KEY key : {KEY::containerTypes, KEY::audioFormats, KEY::videoFormats})
        capabilities.createSubset(key);
    ParameterSet& locationTypes = capabilities.createSubset(KEY::locationTypes);
    locationTypes.addInteger(KEY::PLAYBACK, Playback);
    locationTypes.addInteger(KEY::ENCODE, Encode);
    locationTypes.addInteger(KEY::DUMMY, Dummy);

    ParameterSet& module = m_parameters.createSubset(KEY::module);
    module.setHandle(KEY::chunks, nullptr);
    module.setHandle(KEY::syncsource, nullptr);
    m_moduleObservation.attach(this, &module);

    m_inputInfo = std::make_unique<ContentInfo>(&m_parameters, ContentInfo::Kind::In, true);
    m_outputInfo = std::make_unique<ContentInfo>(&m_parameters, ContentInfo::Kind::Out, true);
    m_outputInfo->setMainContent();
}

void Destination::open(ProcessManager& manager)
{
    ParameterSet& root = m_parameters.root();
    ContentInfo offered(&root.requireSubset(KEY::source, "Destination: unable to get source-set"),
                        ContentInfo::Kind::Out);
    offered.load();
    m_inputInfo->copyFrom(offered);
    m_inputInfo->videoFormats = offered.videoFormats;

    m_type = m_parameters.getInteger(KEY::type);
    if (m_type == Playback || m_type == Analysis)
        m_controlObservation.attach(this, root.findSubset(u"process.control"));

    switch (m_type) {
    case Playback:
        addPlaybackParameters();
        initializePlayback(manager);
        break;
    case Encode:
        m_outputInfo->loadFormats(m_parameters.requireSubset(u"capabilities.videoFormats"));
        initializePlayback(manager);
        break;
    case Analysis:
        manager.setNullDestination();
        createOwnBuffers();
        break;
    default:
        m_module = std::make_unique<Module>();
        m_moduleObservation.attach(this, root.findSubset(u"filter.module"));
        manager.setDestination(*m_module);
        manager.destinationInitialized(*m_module);
    }
}

void Destination::addPlaybackParameters()
{
    ParameterSet& playback = m_parameters.ensureSubset(KEY::playback);
    playback.addParameter(KEY::rate, ParameterElement(kDefaultRate));
    playback.addInteger(KEY::volume, kFullVolume);
    ParameterElement window(nullptr, kRectangleSize);
    window.addFlags(kRectangleFlag);
    playback.addParameter(KEY::window, window);
}

void Destination::initializePlayback(ProcessManager& manager)
{
    bool hasModule = false;
    for (const MediaKind kind : kMediaKinds)
        hasModule |= m_inputInfo->has(kind) && recordFunctionFor(kind);
    if (!hasModule)
        throw NotSupportedException("No destination support module for content");

    m_inputInfo->publish();
    m_module =
        ModuleFactory::instance().createModule(m_parameters, m_inputInfo.get(), m_outputInfo.get());
    if (!m_module)
        throw NotSupportedException("Destination::initializePlayback: no module, no playback");
    manager.setDestination(*m_module);
    m_module->initialise(m_type == Encode ? &m_writer : nullptr);
    manager.destinationInitialized(*m_module);
}

bool Destination::recordFunctionFor(MediaKind kind)
{
    ModuleFactory& factory = ModuleFactory::instance();
    const KEY functionKind = m_type == Playback ? KEY::playbackFunction : KEY::composeFunction;
    const int processType =
        m_type == Playback ? IMMCU::PROCESS_TYPE_PLAYBACK : IMMCU::PROCESS_TYPE_CONVERT;
    const FourCC format = m_inputInfo->format(kind);

    const auto direct =
        factory.collectFunctions({functionKind, format, TAMLIN_FOURCC_ANY, processType});
    const std::optional<ModuleFunction> function =
        direct.empty() ? findFunctionBehindFilter(kind, functionKind, processType) : direct.front();
    if (function)
        factory.recordFunction(m_parameters, *function);
    else
        postWarning(IMMCU::WARNING_MODULE_MISSING,
                    formatText(kMissingModule[kind], factory.fourccName(format)));
    return function.has_value();
}

std::optional<ModuleFunction>
Destination::findFunctionBehindFilter(MediaKind kind, KEY functionKind, int processType) const
{
    ModuleFactory& factory = ModuleFactory::instance();
    const auto isReachable = [&](const IFormatCapability* accepted) {
        const FunctionQuery conversion{KEY::filterFunction, m_inputInfo->format(kind),
                                       accepted->getFormat(), processType};
        return !factory.collectFunctions(conversion).empty();
    };
    for (const ModuleFunction& function : factory.collectFunctions(
             {functionKind, kAnyFormat[kind], TAMLIN_FOURCC_ANY, processType})) {
        IConnectionCapability::FormatList accepted;
        (function.functionCapability()->*kGetInputs[kind])(accepted);
        if (std::ranges::any_of(accepted, isReachable))
            return function;
    }
    return std::nullopt;
}

void Destination::createOwnBuffers()
{
    const PerKind<std::int32_t> sizes{m_inputInfo->audio.unitSize, m_inputInfo->video.unitSize};
    m_ownChunks.clear();
    for (const MediaKind kind : kMediaKinds) {
        if (!m_inputInfo->has(kind))
            continue;
        m_ownBuffers[kind].allocate(static_cast<std::size_t>(std::max(sizes[kind], 0)));
        m_ownChunks.emplace_back().part(kind) = {.state = ChunkPart::Data,
                                                 .resource = &m_ownBuffers[kind]};
    }

    m_inputInfo->publish();
    ParameterSet& module = m_parameters.requireSubset(KEY::module);
    module.setHandle(KEY::chunks, &m_ownChunks);
    module.notify();
}

void Destination::createChunkPool(ParameterSet& moduleSet)
{
    const auto* chunks = static_cast<const ChunkDefinitions*>(moduleSet.getHandle(KEY::chunks));
    if (!chunks && m_type == Playback)
        throw OutOfResourceException("#E# Destination: Module does not provide streamable chunks");
    if (!chunks)
        return;

    // The former pool lives until the source and the filter have been told of this one.
    const std::unique_ptr<ChunkPool> former = std::exchange(m_pool, std::make_unique<ChunkPool>());
    for (const Chunk& definition : *chunks)
        m_pool->addChunk(definition);
    m_pool->setReleasePosted(m_type == Analysis);
    if (m_module && m_type != Dummy)
        m_module->setChunkPool(m_pool.get());
    else
        m_pool->markConsumerReady();
    m_pool->start(static_cast<IChunkStreamer*>(moduleSet.getHandle(KEY::syncsource)));

    m_chunksSet.setHandle(KEY::sourcepool, m_pool.get());
    m_chunksSet.notify();
}

void Destination::deliverChunk(Chunk* chunk)
{
    if (!m_pool) {
        if (chunk)
            throw OutOfResourceException(
                "#E# Destination: Module does not provide streamable chunks");
        return;
    }
    // The end readies the pool for the next run, which takes back what is still queued.
    if (!chunk)
        m_pool->waitUntilConsumed(kLongestConsumption);
    m_pool->post(chunk);
}

void Destination::setChanged(ParameterSet* set)
{
    if (set == m_moduleObservation.set())
        createChunkPool(*set);
    else if (m_pool)
        playbackControlNotify(*set);
}

void Destination::playbackControlNotify(ParameterSet& control)
{
    const ControlRequest request(control);
    if (request.stop) {
        m_pool->halt();
    } else if (!request.hasSeek()) {
        if (request.pause)
            m_pool->pause(false);
        else if (request.play)
            m_pool->resume();
    } else if (!m_pool->isStreaming()) {
        m_pool->pause(true);
        m_pool->start();
        if (IChunkStreamer* clock = m_pool->clock(); clock && m_type == Playback)
            clock->seek(request.seek);
    } else if (request.play) {
        m_pool->halt();
    }
}

void Destination::close()
{
    if (m_pool)
        m_pool->clear();
    m_controlObservation.detach();

    // Whatever fails here, the role must end up ready for the next source.
    std::exception_ptr failure;
    try {
        if (const std::unique_ptr<Module> module = std::move(m_module))
            module->deinitialise();
        m_writer.close();
        if (needsPostProcess())
            postProcessM4a();
    } catch (...) {
        failure = std::current_exception();
    }

    m_writer.setLocation({});
    m_inputInfo.reset();
    m_outputInfo.reset();
    initParameters();
    m_chunksSet.setHandle(KEY::sourcepool, nullptr);
    m_syncSet.setInteger(KEY::status, IMMCU::STATUS_STOPPED);
    m_pool.reset();
    for (const MediaKind kind : kMediaKinds)
        m_ownBuffers[kind].allocate(0);
    if (failure)
        std::rethrow_exception(failure);
}

bool Destination::needsPostProcess()
{
    return m_parameters.getInteger(kPostProcess) != 0
           && !m_parameters.getString(KEY::location).empty() && m_type == Encode
           && !m_parameters.contains(u"content-in.video");
}

void Destination::postProcessM4a()
{
    mcuIO file;
    file.openLocation(m_parameters.getString(KEY::location), mcuIO::Mode::Read);
    CMetaData metadata(file, m_parameters.requireSubset(KEY::metadata));
    std::int64_t position = 0;
    std::int64_t size = 0;
    const bool hasUserData = metadata.queryFreeSpace(position, size);
    if (!hasUserData && position > kFileHeaderEnd && size != 0)
        metadata.optimizeLayout();
}

} // namespace tamlin
