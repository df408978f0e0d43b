#include "tamlin/builtin/kavrelsource.h"

#include "tamlin/base/exception.h"
#include "tamlin/containers/adtsmux.h"
#include "tamlin/containers/amrmux.h"
#include "tamlin/containers/mp3mux.h"
#include "tamlin/containers/mp4mux.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {
namespace {

constexpr std::u16string_view kExtensionsToTry[] = {u"aac", u"AAC", u"mp4", u"MP4", u"m4a",
                                                    u"M4A", u"3gp", u"3GP", u"3g2", u"3G2",
                                                    u"amr", u"AMR", u"awb", u"AWB"};

} // namespace

KavrelSource::KavrelSource(ParameterSet* parameters, ContentInfo* contentIn,
                           ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
{
    setSourceName("KavrelSource");
    m_control.attach(this,
                     &parameters->root().requireSubset(
                         u"process.control", "KavrelSource: ParameterSet Get 'process.control'"));
}

void KavrelSource::initialise(mcuIO* reader)
{
    m_parser.reset();
    m_parser = openParser(*reader);

    const int processType = parameters()->root().getInteger(u"process.type");
    if (processType != IMMCU::PROCESS_TYPE_METAONLY
        && processType != IMMCU::PROCESS_TYPE_SOURCEINFO)
        throw NotSupportedException(
            "KavrelSource/Harvane codec sourcing implementation not in use");

    ContentInfo& content = *contentIn();
    content.copyFrom(m_parser->content());
    content.container.duration = std::max(content.audio.duration, content.video.duration);
    m_parser.reset();
}

void KavrelSource::deinitialise()
{
    if (m_parser)
        m_parser->restart();
}

Chunk* KavrelSource::produce(Chunk* chunk)
{
    if (!m_parser)
        return Module::produce(chunk);
    if (chunk)
        return m_parser->fillChunks(*chunk);
    m_parser->restart();
    return nullptr;
}

void KavrelSource::setChanged(ParameterSet* control)
{
    if (const int position = control->getInteger(KEY::seek); position >= 0 && m_parser)
        m_parser->seek(position);
}

std::unique_ptr<MuxModule> KavrelSource::openParser(mcuIO& reader)
{
    switch (reader.dataType()) {
    case TAMLIN_FOURCC_DATATYPE_MP3:
        return std::make_unique<MP3_Mux>(reader);
    case TAMLIN_FOURCC_DATATYPE_MP4:
    case TAMLIN_FOURCC_DATATYPE_3GPP:
        return std::make_unique<MP4_Mux>(reader);
    case TAMLIN_FOURCC_DATATYPE_AMR:
        return std::make_unique<AMR_Mux>(reader);
    case TAMLIN_FOURCC_DATATYPE_ADTS:
        return std::make_unique<ADTS_Mux>(reader);
    case TAMLIN_FOURCC_DATATYPE_ANY:
        return tryAllDemuxers(reader);
    default:
        throw NotFoundException(
            "KavrelSource: No apropriate parser for predetected content available");
    }
}

std::unique_ptr<MuxModule> KavrelSource::tryAllDemuxers(mcuIO& reader)
{
    if (std::ranges::count(kExtensionsToTry, reader.extension()) == 0)
        throw NotFoundException("KavrelSource: File-extension not supported, parsing prevented");

    log(kLogInfo, "Trying all available demuxers");
    std::unique_ptr<MuxModule> parser = tryDemuxer<ADTS_Mux>(reader, "ADTS");
    if (!parser)
        parser = tryDemuxer<MP4_Mux>(reader, "MP4");
    if (!parser)
        parser = tryDemuxer<AMR_Mux>(reader, "AMR");
    if (!parser)
        throw NotFoundException("KavrelSource: No apropriate parser for content found");
    return parser;
}

template<typename Parser>
std::unique_ptr<MuxModule> KavrelSource::tryDemuxer(mcuIO& reader, const char* format)
{
    try {
        return std::make_unique<Parser>(reader);
    } catch (const Exception& failure) {
        log(kLogInfo, "Opening with %s demuxer failed (%s)", format, failure.message());
    }
    if (!reader.hasStream())
        reader.Open();
    return nullptr;
}

} // namespace tamlin
