/*
 * Builds a graph that reads a media file and finds, for audio and for video, an output pin that
 * delivers a renderable format. initialise loads a source filter, renderPins and tryDecoder call
 * each other to grow a tree of decoders from it, and the stream ends are noted in m_context.pins.
 * Filters on successful branches are collected in m_keptFilters, from which describeDecodedContent
 * derives the content's formats, so it must run after render. A run that only wants metadata first
 * tries to do without a graph.
 */
#include "tamlin/graph/sourcegraphmodule.h"

#include "mediagraph/filterlibrary.h"
#include "tamlin/base/enginethread.h"
#include "tamlin/base/exception.h"
#include "tamlin/io/mcuio.h"

#include <algorithm>

namespace tamlin {
namespace {

bool isUsable(const mg::MediaType& type)
{
    // Audio and video need a subtype to be usable; a byte stream passes without one.
    const bool isMedia =
        type.majorType == mg::majortypes::kAudio || type.majorType == mg::majortypes::kVideo;
    return (isMedia && !type.subtype.isNull()) || type.majorType == mg::majortypes::kStream;
}

bool offersUsableStream(const mg::CBaseFilter& source)
{
    return std::ranges::any_of(source.outputPins(), [](const mg::CBaseOutputPin* pin) {
        return std::ranges::any_of(pin->EnumMediaTypes(), isUsable);
    });
}

} // namespace

SourceGraphModule::SourceGraphModule(ParameterSet* parameters, ContentInfo* contentIn,
                                     ContentInfo* contentOut)
    : GraphModule("SourceGraph", parameters, contentIn, contentOut)
{}

void SourceGraphModule::initialise(mcuIO* io)
{
    const std::string path = io->nativePath();
    if (processType() == IMMCU::PROCESS_TYPE_METAONLY && describeWithoutGraph(path))
        return;

    createGraph();
    mg::CBaseFilter* source = loadManualSource(path, io->dataType());
    // A source registered for the data type goes first; the automatic choice is the fallback.
    if (!source)
        source = &loadAutomaticSource(path);
    if (!offersUsableStream(*source)) {
        log(kLogInfo, "source filter NOT ok");
        failCannotRender(u"DirectShow/Source");
    }
    log(kLogInfo, "source filter ok");

    render(*source);
    describeDecodedContent();
    publishOutputs();
}

void SourceGraphModule::deinitialise()
{
    // The list holds pointers to filters of the graph, so it is emptied before the context is
    // released.
    m_keptFilters.clear();
    m_context.release();
}

bool SourceGraphModule::describeWithoutGraph(const std::string& path)
{
    log(kLogInfo, "Trying IMediaDet for analyze..");
    mg::FilterPtr detector;
    // Only a full kOk counts; a partial success also leads to building the graph.
    if (mg::loadFileSource(path, detector, EngineThread::isCancelled) != mg::kOk) {
        log(kLogInfo, "IMediaDet failed -> building graph..");
        return false;
    }

    for (const mg::CBaseOutputPin* pin : detector->outputPins()) {
        if (const auto format = formatFromPin(*pin))
            mediaContent()->setInformation(&addInputFormat(*format));
    }
    log(kLogInfo, "IMediaDet successful -> no need to build graph..");
    return true;
}

mg::CBaseFilter* SourceGraphModule::loadManualSource(const std::string& path, FourCC dataType)
{
    const FilterRecord* record = m_context.filterManager->findSourceForDataType(dataType);
    if (!record)
        return nullptr;

    log(kLogInfo, "loading manual source filter '%s' - %s", record->name,
        record->classId.toString());
    mg::CBaseFilter* filter = CDirectShowFilterManager::createFilter(*m_context.graph, *record);
    auto* loader = dynamic_cast<mg::IFileSourceFilter*>(filter);
    if (loader && !mg::failed(loader->Load(path, EngineThread::isCancelled)))
        return filter;

    log(kLogInfo, "manual source filter failed");
    // createFilter has already put it in the graph, where it would otherwise stay beside the
    // automatic source.
    if (filter)
        m_context.graph->RemoveFilter(*filter);
    return nullptr;
}

mg::CBaseFilter& SourceGraphModule::loadAutomaticSource(const std::string& path)
{
    mg::FilterPtr source;
    const mg::Status status =
        m_context.graph->AddSourceFilter(path, "Source Filter", source, EngineThread::isCancelled);
    // Checked before the status, so that a cancelled load ends as a cancellation and not as a load
    // failure.
    EngineThread::throwIfCancelled();
    if (status != mg::kOk)
        failToLoad(status);

    const FilterRecord* record = m_context.filterManager->findByClsid(source->GetClassID());
    log(kLogInfo, "automatic source filter loaded '%s' - %s", record ? record->name : u"<NA>",
        record ? record->classId.toString() : "<NA>");
    return *source;
}

// Does not return, which loadAutomaticSource relies on before it uses the source. The case for
// kOutOfMemory has no break, so it would run on into the default throw.
void SourceGraphModule::failToLoad(mg::Status status) const
{
    switch (status) {
    case mg::kNotFound:
        postWarning(IMMCU::WARNING_IO_NOTFOUND, u"DirectShow");
        throw NotFoundException("File not found");
    case mg::kUnknownFileType:
        postWarning(IMMCU::WARNING_ENVIRONMENT_CAPABLE, u"DirectShow/FileType");
        throw NotSupportedException("Unsupported format");
    case mg::kCannotLoadSourceFilter:
        postWarning(IMMCU::WARNING_ENVIRONMENT_CAPABLE, u"DirectShow/Source");
        throw NotSupportedException("Unsupported stream");
    case mg::kOutOfMemory:
        failOutOfMemory();
    default:
        throw FatalException("Loading source filter failed");
    }
}

void SourceGraphModule::render(mg::CBaseFilter& source)
{
    log(kLogInfo, "Rendering source...");
    // A kind still Wanted after rendering was not met on the pins examined, so it gets no warning;
    // Seen means that a stream was there but none of its types could be rendered.
    m_streamStates = {StreamState::Wanted, StreamState::Wanted};
    if (!renderPins(source, {}))
        failCannotRender(u"DirectShow/Filter");

    if (m_streamStates.audio == StreamState::Seen)
        postWarning(IMMCU::WARNING_AUDIO_NOTSUPPORTEDCONTENT, u"DirectShow/Audio");
    if (m_streamStates.video == StreamState::Seen)
        postWarning(IMMCU::WARNING_VIDEO_NOTSUPPORTEDCONTENT, u"DirectShow/Video");
    log(kLogInfo, "Graph rendered");
    // Added last, behind the decoders, because describeDecodedContent takes the first format it
    // meets.
    m_keptFilters.push_back(&source);
}

/// True when one of the filter's outputs has led to a stream's end.
bool SourceGraphModule::renderPins(mg::CBaseFilter& filter, const std::string& indent)
{
    bool renderedAny = false;
    for (mg::CBaseOutputPin* pin : filter.outputPins()) {
        log(kLogInfo, "%s|-Pin '%s'", indent, pin->name());
        // DirectShow marks with a leading tilde the pins that should not be rendered
        // automatically.
        if (pin->name().starts_with('~')) {
            log(kLogInfo, "%s|-> skipping..", indent);
        } else if (takeAsStreamEnd(*pin)) {
            log(kLogInfo, "%s|-> stream rendered..", indent);
            renderedAny = true;
        } else {
            const auto decodes = [&](const auto& decoder) {
                return tryDecoder(*pin, decoder, indent);
            };
            // The |= lets the remaining pins be tried after a success, whereas any_of stops at the
            // first decoder that works.
            renderedAny |=
                std::ranges::any_of(m_context.filterManager->findDecoders(*pin), decodes);
        }
    }
    return renderedAny;
}

bool SourceGraphModule::takeAsStreamEnd(mg::CBaseOutputPin& pin)
{
    for (const mg::MediaType& type : pin.EnumMediaTypes()) {
        const auto kind = kindOf(type.majorType);
        if (!kind)
            continue;

        StreamState& state = m_streamStates[*kind];
        // Each kind keeps the first pin that could be rendered; this check also keeps Rendered
        // from falling back to Seen.
        if (state == StreamState::Rendered) {
            log(kLogInfo, "%s stream already at rendered state.", kCapitalKindWord[*kind]);
        } else if (CDirectShowFilterManager::isRenderable(type, processType())) {
            state = StreamState::Rendered;
            m_context.pins[*kind] = &pin;
            return true;
        } else {
            state = StreamState::Seen;
        }
    }
    return false;
}

bool SourceGraphModule::tryDecoder(mg::CBaseOutputPin& pin,
                                   const CDirectShowFilterManager::DecoderCandidate& candidate,
                                   const std::string& indent)
{
    const FilterRecord& record = *candidate.record;
    log(kLogInfo, "%s| * Filter '%s' with factor %#x and merit %#x - %s", indent, record.name,
        candidate.key, record.merit, record.classId.toString());
    mg::CBaseFilter* decoder = CDirectShowFilterManager::createFilter(*m_context.graph, record);
    if (!decoder)
        return false;

    for (mg::CBaseInputPin* input : decoder->inputPins()) {
        if (pin.Connect(*input, &candidate.type) != mg::kOk)
            continue;
        // False means that nothing below this decoder reached m_context.pins, so removing the
        // decoder leaves no pin there that belongs to it.
        if (renderPins(*decoder, indent + "|   ")) {
            // Added after the recursion, so the deepest filters come first. For a source, a
            // splitter and a decoder the order is decoder, splitter, source.
            m_keptFilters.push_back(decoder);
            return true;
        }
        input->Disconnect();
    }
    log(kLogInfo, "%s|   removing..", indent);
    m_context.graph->RemoveFilter(*decoder);
    return false;
}

/// The first format of each kind describes the content; later ones only lend it their duration.
void SourceGraphModule::describeDecodedContent()
{
    PerKind<IFormatCapability*> first;
    for (const mg::CBaseFilter* filter : m_keptFilters) {
        for (const mg::CBaseOutputPin* pin : filter->outputPins()) {
            const auto format = formatFromPin(*pin);
            // A stream that nothing decodes is no part of the content.
            if (!format || !m_context.pins[format->kind])
                continue;

            IFormatCapability*& described = first[format->kind];
            if (!described) {
                described = &addInputFormat(*format);
                setInformation(*described);
            } else if (format->duration != 0) {
                // A 0 carries no duration and must not overwrite a known one. With 0 from the
                // decoder and 60000 from the source, the content gets 60000 ms.
                described->setDuration(format->duration);
            }
        }
    }
}

} // namespace tamlin
