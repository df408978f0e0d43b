/*
 * Writes packets that are already encoded into one file through libavformat; nothing is encoded
 * here. The file's extension picks a row of a fixed table, and that row decides the format, the
 * brand and the codecs that fit. A caller creates the muxer, adds its streams, starts it, writes
 * packets and finishes. The libavformat context carries the state between these calls. Room for
 * tags is made in two steps: start() stores a filler comment and finish() blanks it in the closed
 * file.
 */
#include "mediafilters/av/muxer.h"

#include "mediafilters/av/userdatabox.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mediafilters {

struct Muxer::Container
{
    std::string_view extension;
    const char* format;
    bool hasMovieBox;
    const char* brand; ///< Null for the format's own.
    // Rows with fewer than five codecs are filled up with AV_CODEC_ID_NONE, which canHold()
    // therefore has to turn away.
    std::array<AVCodecID, 5> codecs;
};

namespace {

constexpr std::array kPhoneCodecs = {AV_CODEC_ID_H263, AV_CODEC_ID_H264, AV_CODEC_ID_AAC,
                                     AV_CODEC_ID_AMR_NB, AV_CODEC_ID_AMR_WB};

constexpr Muxer::Container kContainers[] = {
    {".amr", "amr", false, nullptr, {AV_CODEC_ID_AMR_NB, AV_CODEC_ID_AMR_WB}},
    {".awb", "amr", false, nullptr, {AV_CODEC_ID_AMR_NB, AV_CODEC_ID_AMR_WB}},
    {".aac", "adts", false, nullptr, {AV_CODEC_ID_AAC}},
    {".m4a", "ipod", true, "M4A ", {AV_CODEC_ID_AAC}},
    {".mp4", "mp4", true, "mp42", {AV_CODEC_ID_H264, AV_CODEC_ID_AAC}},
    {".3gp", "3gp", true, nullptr, kPhoneCodecs},
    {".3g2", "3g2", true, nullptr, kPhoneCodecs},
};

/// Holds the usual frame rates exactly, and many hours within 32 bits.
constexpr AVRational kVideoTimeBase = {1, 30000};

// 16 MiB. start() builds the filler in memory, so a larger request is cut to this.
constexpr std::uint32_t kMaxFreeSpace = 16 << 20;

const Muxer::Container* containerFor(const std::filesystem::path& file)
{
    // Lower case makes "Clip.MP4" match ".mp4". A name without an extension gives an empty string,
    // which no row has.
    std::string extension = file.extension();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto* found = std::ranges::find(kContainers, extension, &Muxer::Container::extension);
    return found == std::end(kContainers) ? nullptr : found;
}

} // namespace

Status Muxer::create(const std::filesystem::path& file, std::unique_ptr<Muxer>& muxer)
{
    auto created = std::make_unique<Muxer>();
    created->m_file = file;
    created->m_container = containerFor(file);
    // Checked before the file is opened, so that an unknown extension leaves an existing file as
    // it was.
    if (!created->m_container)
        return kUnknownFileType;

    // The prefix keeps libavformat from taking a name such as "a:b.mp4" for an address with
    // protocol "a".
    const std::string address = "file:" + file.string();
    int result = avformat_alloc_output_context2(&created->m_context, nullptr,
                                                created->m_container->format, address.c_str());
    if (result >= 0)
        result = avio_open(&created->m_context->pb, address.c_str(), AVIO_FLAG_WRITE);
    if (result >= 0)
        muxer = std::move(created);
    return statusOf(result);
}

Muxer::~Muxer()
{
    // Freeing the context does not close its file. After finish() the pointer is already null, and
    // this does nothing.
    if (m_context)
        avio_closep(&m_context->pb);
    avformat_free_context(m_context);
}

bool Muxer::canHold(AVCodecID codec) const
{
    return codec != AV_CODEC_ID_NONE && std::ranges::count(m_container->codecs, codec) > 0;
}

int Muxer::addStream(const Coding& coding)
{
    AVStream* stream = notNull(avformat_new_stream(m_context, nullptr));
    AVCodecParameters& parameters = *stream->codecpar;
    if (avcodec_parameters_copy(&parameters, coding.parameters.get()) < 0)
        throw std::bad_alloc();

    // The aspect is in the bit stream. Here it would stretch the track's width, which phones
    // take for the size of the picture.
    parameters.sample_aspect_ratio = {0, 1};
    const bool isVideo = parameters.codec_type == AVMEDIA_TYPE_VIDEO;
    // Sound counts in samples: at 44100 Hz, a packet of 1024 samples lasts 1024 ticks.
    stream->time_base = isVideo ? kVideoTimeBase : AVRational{1, parameters.sample_rate};
    return stream->index;
}

Status Muxer::start(std::uint32_t freeSpace)
{
    // The muxer cannot leave room, so it writes a comment of that size, which finish() blanks.
    m_leavesRoom = m_container->hasMovieBox && freeSpace > 0;
    if (m_leavesRoom) {
        const std::string filler(std::min(freeSpace, kMaxFreeSpace), ' ');
        av_dict_set(&m_context->metadata, "comment", filler.c_str(), 0);
    }

    m_context->flush_packets = 0;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    // A null brand adds no entry, so the format keeps its own.
    av_dict_set(&options, "brand", m_container->brand, 0);
    const int result = avformat_write_header(m_context, &options);
    // avformat_write_header() leaves the options that it did not use in the dictionary, which
    // still has to be freed.
    av_dict_free(&options);
    return statusOf(result);
}

Status Muxer::write(int stream, const AVPacket& packet, Time origin)
{
    // The stamps are changed on a clone, as the caller's packet is const.
    const PacketPtr copy(notNull(av_packet_clone(&packet)));
    copy->stream_index = stream;
    copy->pts -= origin;
    copy->dts -= origin;
    // The time base is read from the stream for each packet, since writing the header may have
    // replaced the one that addStream() asked for.
    av_packet_rescale_ts(copy.get(), kGraphTimeBase, m_context->streams[stream]->time_base);
    return statusOf(av_interleaved_write_frame(m_context, copy.get()));
}

Status Muxer::finish()
{
    const int trailerResult = av_write_trailer(m_context);
    avio_flush(m_context->pb);
    const int writeResult = m_context->pb->error;
    const int closeResult = avio_closep(&m_context->pb);
    // The first failure in this order is reported, but the file has been closed by then in any
    // case.
    for (const int result : {writeResult, trailerResult, closeResult}) {
        if (result < 0)
            return statusOf(result);
    }
    return m_leavesRoom && !blankUserDataBox(m_file) ? kFailed : kOk;
}

} // namespace mediafilters
