#include "tamlin/roles/source.h"

#include "tamlin/base/exception.h"
#include "tamlin/process/modulefactory.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace tamlin {
namespace {

constexpr int kLocalFile = 0;
constexpr int kPushedData = 1;
constexpr const char* kParameterFailure = "Source::Parameter set failure";

} // namespace

Source::Source(ParameterSet& parameters)
    : ILogger("Source")
    , m_parameters(parameters)
{
    parameters.addInteger(KEY::type, kLocalFile);
    initParameters();
    m_ownObservation.attach(this, &parameters);
    m_segmentsObservation.attach(
        this, &parameters.root().requireSubset(u"process.segments", kParameterFailure));
}

void Source::initParameters()
{
    const auto guard = ParameterSet::lock();
    ModuleFunction::eraseRecord(m_parameters);
    m_parameters.addParameter(KEY::location, ParameterElement(m_reader.location()));

    ParameterSet& config = m_parameters.createSubset(KEY::metadata).createSubset(KEY::config);
    for (const KEY key : {KEY::type, KEY::save, KEY::createtag})
        config.addInteger(key, 0);
    config.addSymlink(m_parameters.keyPathOf(KEY::location), KEY::path);

    ParameterSet& capabilities = m_parameters.createSubset(KEY::capabilities);
    capabilities.createSubset(KEY::locationTypes).addInteger(u"LOCALFILE", kLocalFile);
    capabilities.createSubset(KEY::video);

    ParameterSet& module = m_parameters.createSubset(KEY::module);
    module.setHandle(KEY::chunks, nullptr);
    m_moduleObservation.attach(this, &module);
    m_updateObservation.attach(this, &m_parameters.createSubset(KEY::UPDATE));

    m_inputInfo = std::make_unique<ContentInfo>(&m_parameters, ContentInfo::Kind::In, true);
    m_inputInfo->setMainContent();
    m_outputInfo = std::make_unique<ContentInfo>(&m_parameters, ContentInfo::Kind::Out, true);
}

void Source::open(ProcessManager& manager)
{
    m_reader.openLocation(m_parameters.getString(KEY::location), mcuIO::Mode::Read);

    const int processType = m_parameters.root().getInteger(u"process.type");
    const FourCC output =
        processType == IMMCU::PROCESS_TYPE_METAONLY ? TAMLIN_FOURCC_INFORMATION : TAMLIN_FOURCC_ANY;
    const int code =
        selectModule(manager, {KEY::decomposeFunction, m_reader.dataType(), output, processType});
    if (code != IMMCU::ERROR_NONE)
        throwForCode(code, "Sourcing modules failed opening");

    readMetadata();
    publishContent();
    m_chunksObservation.attach(
        this, &m_parameters.root().requireSubset(u"process.chunks", kParameterFailure));
}

int Source::selectModule(ProcessManager& manager, const FunctionQuery& query)
{
    std::set<const ModuleCapability*> tried;
    std::set<int> failures;
    for (const ModuleFunction& function : ModuleFactory::instance().collectFunctions(query)) {
        if (!tried.insert(function.moduleCapability()).second)
            continue;
        if (!m_reader.hasStream())
            m_reader.Open();

        const int code = tryModule(manager, function, query.processType);
        if (code == IMMCU::ERROR_NONE && m_module) {
            manager.sourceInitialized(*m_module);
            return IMMCU::ERROR_NONE;
        }
        if (code == IMMCU::ERROR_NONE) {
            // A library that made no module has changed nothing but the record of the function.
            ModuleFunction::eraseRecord(m_parameters);
            continue;
        }
        failures.insert(code);
        manager.setSource(nullptr);
        reset();
    }
    return failures.empty() ? IMMCU::ERROR_NOTFOUND : *failures.begin();
}

int Source::tryModule(ProcessManager& manager, const ModuleFunction& function, int processType)
{
    const char16_t* name = function.moduleCapability()->getName();
    log(kLogInfo, "Initializing module %s, with function %s", name, function.identity);
    if (processType == IMMCU::PROCESS_TYPE_SOURCEANALYZE)
        m_outputInfo->video.format = TAMLIN_FOURCC_RGB24;

    try {
        m_module = ModuleFactory::instance().createModule(function, m_parameters, m_inputInfo.get(),
                                                          m_outputInfo.get());
        manager.setSource(m_module.get());
        if (m_module)
            m_module->initialise(&m_reader);
        return IMMCU::ERROR_NONE;
    } catch (const NotSupportedException& exception) {
        log(kLogInfo, "Opening with source module %s, not supported (%s)", name,
            exception.message());
        return exception.code();
    } catch (const Exception& exception) {
        log(kLogInfo, "Source module '%s' ended with an exception (%s)", name, exception.message());
        return exception.code();
    } catch (const std::bad_alloc&) {
        log(kLogInfo, "Out of system memory at source module '%s'", name);
        return IMMCU::ERROR_OUTOFRESOURCE;
    } catch (...) {
        log(kLogInfo, "Source module '%s' ended with unknown exception (FATAL)", name);
        return IMMCU::ERROR_FATAL;
    }
}

void Source::readMetadata()
{
    if (!m_reader.hasStream())
        m_reader.Open();
    const std::int64_t position = m_reader.position();
    try {
        auto metadata =
            std::make_unique<CMetaData>(m_reader, m_parameters.requireSubset(KEY::metadata));
        if (metadata->read()) {
            metadata->exportFrames();
            m_metadataReader = std::move(metadata);
        }
    } catch (const std::exception&) {
        log(kLogInfo, "#E# Metadata parser throwed an exception, trying to continue...");
    }
    m_reader.seek(position);
}

void Source::writeMetadata()
{
    try {
        m_reader.checkAccess();
    } catch (const Exception&) {
        postError(IMMCU::ERROR_NOTPERMITTED, u"No access for metadata save");
        return;
    }

    log(kLogInfo, "#I# Writing edited metadata");
    try {
        ParameterSet& set = m_parameters.requireSubset(KEY::metadata);
        CMetaData metadata(m_reader, set, static_cast<FourCC>(set.getInteger(u"config.type")));
        metadata.applyAddedFrames(m_metadataReader.get());
        if (metadata.save())
            return;
    } catch (const std::exception& exception) {
        log(kLogError, "Exception: %s", exception.what());
    }
    postError(IMMCU::ERROR_FATAL, u"Metadata save failed");
}

void Source::publishContent()
{
    m_inputInfo->publish();
    m_outputInfo->publish();
    m_videoObservation.attach(this, m_outputInfo->subset()->findSubset(KEY::video));
}

void Source::reset()
{
    m_module.reset();
    if (m_parameters.getInteger(u"metadata.config.save") == 1 && m_reader.hasStream())
        writeMetadata();

    m_metadataReader.reset();
    m_reader.close();
    m_videoObservation.detach();
    m_inputInfo.reset();
    m_outputInfo.reset();
    m_pool = nullptr;
    initParameters();

    const std::lock_guard lock(m_segmentsMutex);
    m_segments.reset();
}

Chunk* Source::nextChunk()
{
    if (!m_pool)
        throw OutOfResourceException(
            "#E# Source is out of data chunks resource, process not configured");
    if (!m_module)
        throw OutOfResourceException("#E# Source module not loaded");

    HeldChunk chunk(m_pool->takeFreeChunk());
    m_module->produce(chunk.get());
    if (chunk)
        cutToSegments(*chunk);
    return chunk.release();
}

void Source::cutToSegments(Chunk& chunk)
{
    const std::lock_guard lock(m_segmentsMutex);
    if (m_segments && chunk.audio.hasData())
        m_segments->cutAudio(chunk.audio, m_outputInfo->audio);
    if (m_segments && chunk.video.hasData())
        m_segments->cutVideo(chunk.video);
}

void Source::setChanged(ParameterSet* set)
{
    if (set == m_chunksObservation.set())
        takePool(*set);
    else if (set == m_moduleObservation.set())
        offerModuleChunks();
    else if (set == &m_parameters)
        preparePushData();
    else if (set == m_pushDataObservation.set())
        takePushData(*set);
    else if (set == m_updateObservation.set())
        publishContent();
    else if (set == m_videoObservation.set())
        changeVideoFormat();
    else if (set == m_segmentsObservation.set())
        readSegments(*set);
}

void Source::takePool(ParameterSet& chunks)
{
    m_pool = static_cast<ChunkPool*>(chunks.getHandle(KEY::sourcepool));
    offerModuleChunks();
    if (m_pool && m_module)
        m_module->setChunkPool(m_pool);
}

void Source::offerModuleChunks()
{
    const auto* chunks =
        static_cast<const ChunkDefinitions*>(m_parameters.getHandle(u"module.chunks"));
    if (!m_pool || !chunks)
        return;
    for (const Chunk& definition : *chunks)
        m_pool->addDirectChunk(definition);
}

void Source::preparePushData()
{
    if (m_parameters.getInteger(KEY::type) != kPushedData || m_parameters.contains(KEY::pushdata))
        return;
    ParameterSet& pushData = m_parameters.createSubset(KEY::pushdata);
    pushData.addInteger(KEY::maxsize, 0);
    pushData.addInteger(KEY::size, 0);
    m_pushDataObservation.attach(this, &pushData);
}

void Source::takePushData(ParameterSet& pushData)
{
    const auto guard = ParameterSet::lock();
    if (const ParameterElement* segment = pushData.getParameter(KEY::segment)) {
        const std::int64_t size =
            std::min<std::int64_t>(pushData.getInteger(KEY::size), segment->getSize());
        if (size > 0 && segment->getType() == ParameterElement::BYTE_BUFFER)
            m_reader.pushdata(segment->getValuePtr(), size);
    } else if (const std::int32_t capacity = pushData.getInteger(KEY::maxsize); capacity > 0) {
        offerPushSegment(pushData, capacity);
    }
}

void Source::offerPushSegment(ParameterSet& pushData, std::int32_t capacity)
{
    m_reader.openLocation({}, mcuIO::Mode::Push);
    try {
        m_reader.ensureCapacity(capacity);
        pushData.addParameter(KEY::segment, ParameterElement(nullptr, capacity));
    } catch (const std::exception&) {
        // Memory for the reader's buffer or for the segment could not be had.
        throw OutOfResourceException("Source: creating segment for PushData failed");
    }
}

void Source::changeVideoFormat()
{
    if (!m_module)
        return;
    m_outputInfo->load();
    m_module->deinitialise();
    m_reader.Open();
    m_module->initialise(&m_reader);
}

void Source::readSegments(ParameterSet& segments)
{
    const auto duration = static_cast<std::uint32_t>(m_parameters.getInteger(KEY::duration));
    std::optional<SegmentList> list;
    if (const auto guard = ParameterSet::lock(); segments.size() > 0) {
        list.emplace();
        for (int index = segments.size() - 1; index >= 0; --index) {
            const ParameterElement& element = *segments.elementAt(index);
            if (element.getType() != ParameterElement::INTEGER)
                continue;
            struct
            {
                std::uint32_t start;
                std::uint32_t end;
            } range;
            std::memcpy(&range, element.getValuePtr(), sizeof range);
            if (range.start <= duration && range.end >= range.start)
                list->add(range.start, range.end);
        }
    }

    const std::lock_guard lock(m_segmentsMutex);
    m_segments = std::move(list);
}

} // namespace tamlin
