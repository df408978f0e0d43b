/*
 * Inserts an audio pre-processor or a colour converter into the graph of the upstream module.
 * initialise() joins that graph and copies its stream ends, and each insertion connects a filter
 * to one of them. continueFrom() then makes the filter's output the new stream end, so the
 * downstream module picks up converted data. A required conversion that fails posts a warning and
 * throws.
 */
#include "tamlin/graph/filtergraphmodule.h"

#include "tamlin/base/exception.h"

#include <algorithm>

namespace tamlin {
namespace {

// Maps an encoder's class to the CodecType that the pre-processor is given. For an encoder not
// listed, the property is left untouched.
constexpr std::pair<Guid, std::int32_t> kCodecTypes[] = {
    {mg::classes::kAmrNbEncoder, mg::codectypes::kAmrNb},
    {mg::classes::kAmrWbEncoder, mg::codectypes::kAmrWb},
    {mg::classes::kAacEncoder, mg::codectypes::kAac},
};

bool isRgbOrOpen(const AMMediatype_FormatCapability& format)
{
    using namespace mg::subtypes;
    // The null GUID stands for a format that leaves its subtype open and so may still turn out to
    // be RGB.
    constexpr Guid kSubtypes[] = {Guid(), kRgb8, kRgb555, kRgb565, kRgb24, kRgb32};
    return std::ranges::count(kSubtypes, format.subtype()) > 0;
}

} // namespace

FilterGraphModule::FilterGraphModule(ParameterSet* parameters, ContentInfo* contentIn,
                                     ContentInfo* contentOut)
    : GraphModule("FilterGraph", parameters, contentIn, contentOut)
{}

void FilterGraphModule::initialise(mcuIO*)
{
    const GraphModuleContext* upstream = upstreamContext();
    const GraphModuleContext* downstream = downstreamContext();
    // Both neighbours are needed: upstream for the graph and its pins, downstream for the audio
    // encoder. With one absent, nothing is joined or changed.
    if (!upstream || !downstream)
        return;
    joinGraph(*upstream);
    m_context.freeRunning = upstream->freeRunning;
    // Taking over both pins first is what lets a stream that is not converted pass through.
    m_context.pins = upstream->pins;

    const bool convertsAudio = m_context.pins.audio && function().converts(MediaKind::Audio);
    const bool convertsVideo = m_context.pins.video && function().converts(MediaKind::Video);
    if (convertsAudio && !addPreprocessor(downstream->audioEncoder)) {
        postWarning(IMMCU::WARNING_AUDIO_NOTSUPPORTEDFORMAT, u"FilterGraph/APP");
        throw NotSupportedException("adding APP DMO failed");
    }
    if (convertsVideo && !addColourConverter()) {
        postWarning(IMMCU::WARNING_VIDEO_NOTSUPPORTEDFORMAT, u"FilterGraph/ColorSpaceConvert");
        throw NotSupportedException("adding Color Space Converter failed");
    }
    // Also reached when the function converts a kind that upstream has no pin for, such as audio
    // in a graph with video only.
    if (!convertsAudio && !convertsVideo)
        throw NotSupportedException("Nothing to do");
}

void FilterGraphModule::deinitialise()
{
    m_context.release();
}

bool FilterGraphModule::addPreprocessor(const Guid& encoder)
{
    log(kLogInfo, "trying APP DMO for audio");
    mg::CBaseFilter* preprocessor = addFilter(mg::classes::kAudioPreprocessor);
    if (!preprocessor)
        return false;

    // An encoder may have taken the stream before the writer refused that encoder.
    m_context.pins.audio->Disconnect();
    auto input = connectUpstream(MediaKind::Audio, *preprocessor);
    if (!input)
        input = connectThroughAcmWrapper(*preprocessor);
    // Both the direct connection and the detour have failed, so the pre-processor is taken out
    // again and does not stay in the graph unused.
    if (!input) {
        m_context.graph->RemoveFilter(*preprocessor);
        return false;
    }

    // A refused CodecType is only logged; the connected pre-processor stays in use.
    for (const auto& [classId, codecType] : kCodecTypes) {
        if (classId == encoder
            && mg::failed(SetFilterProperty(*preprocessor, "CodecType", codecType)))
            log(kLogError, "Setting CodecType for APP DMO failed");
    }
    log(kLogInfo, "APP DMO added ok");
    continueFrom(*preprocessor, *input);
    return true;
}

// Puts the wrapper between the upstream pin and `filter`. The format returned is the one at the
// wrapper's input, as that describes the stream coming into this module. Anything but kOk from
// ConnectFilters() counts as a failure, and the wrapper is removed.
std::optional<AMMediatype_FormatCapability>
FilterGraphModule::connectThroughAcmWrapper(mg::CBaseFilter& filter)
{
    log(kLogInfo, "ACM Wrapper needed");
    mg::CBaseFilter* wrapper = addFilter(mg::classes::kAcmWrapper);
    if (!wrapper)
        return std::nullopt;

    const auto input = connectUpstream(MediaKind::Audio, *wrapper);
    if (input && ConnectFilters(*wrapper, filter) == mg::kOk)
        return input;
    m_context.graph->RemoveFilter(*wrapper);
    return std::nullopt;
}

bool FilterGraphModule::addColourConverter()
{
    // Decided before a filter is created: at least one upstream format has to be RGB or open.
    if (std::ranges::none_of(upstreamFormats(MediaKind::Video), isRgbOrOpen))
        return false;

    log(kLogInfo, "trying Color Space Converter for video");
    mg::CBaseFilter* converter = addFilter(mg::classes::kColourConverter);
    const auto input = converter ? connectUpstream(MediaKind::Video, *converter) : std::nullopt;
    if (!input)
        return false;
    log(kLogInfo, "Color Space Converter added ok");
    continueFrom(*converter, *input);
    return true;
}

void FilterGraphModule::continueFrom(mg::CBaseFilter& filter,
                                     const AMMediatype_FormatCapability& input)
{
    addInputFormat(input);
    // Replaces the pin ahead of the loop, which must read the formats of the new stream end and
    // not those of the old one.
    m_context.pins[input.kind] = firstUnconnectedOutput(filter);
    for (AMMediatype_FormatCapability& format : formatsFromPin(*m_context.pins[input.kind])) {
        if (format.kind == input.kind)
            addOutputFormat(std::move(format));
    }
}

} // namespace tamlin
