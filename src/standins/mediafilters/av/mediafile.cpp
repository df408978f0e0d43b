/*
 * Opens a local media file with FFmpeg and describes its streams as the graph's media types. open
 * checks the path and has load probe the container, while the caller's check can interrupt the
 * work; the file is handed over only when a usable sound or video stream was found. mediaType then
 * joins a stream's format to a Coding, the attachment from which a decoder can be opened.
 */
#include "mediafilters/av/mediafile.h"

#include "mediafilters/av/rotation.h"

#include <algorithm>

namespace mediafilters {
namespace {

/// Containers that hold their own media. Play lists and the like, which name other files or
/// addresses, are left out on purpose.
constexpr char kContainers[] = "aac,ac3,aiff,amr,ape,asf,au,avi,caf,dv,eac3,flac,flv,h263,h264,m4v,"
                               "matroska,mov,mp3,mpeg,mpegts,mpegvideo,ogg,rm,w64,wav,wv";

constexpr int kMaxChannels = 32;
constexpr int kMaxSampleRate = 768'000;
constexpr int kMaxPictureSide = 8192;

struct CodingName
{
    AVCodecID codec;
    Guid subtype;
};

constexpr CodingName kCodingNames[] = {
    {AV_CODEC_ID_MPEG4, subtypes::kMpeg4Visual}, {AV_CODEC_ID_H263, subtypes::kH263},
    {AV_CODEC_ID_H264, subtypes::kH264},         {AV_CODEC_ID_AMR_NB, subtypes::kAmrNb},
    {AV_CODEC_ID_AMR_WB, subtypes::kAmrWb},      {AV_CODEC_ID_AAC, subtypes::kAac},
};

// A codec without an entry in the table still gets a media type, under the catch-all subtype; its
// real codec identifier travels in the attached Coding.
Guid subtypeOf(AVCodecID codec)
{
    const auto* found = std::ranges::find(kCodingNames, codec, &CodingName::codec);
    return found == std::end(kCodingNames) ? subtypes::kOtherCoding : found->subtype;
}

bool isWithin(int value, int limit)
{
    return value > 0 && value <= limit;
}

MediaType audioType(const AVCodecParameters& coding)
{
    WaveFormat wave;
    wave.channels = std::uint16_t(coding.ch_layout.nb_channels);
    wave.samplesPerSecond = std::uint32_t(coding.sample_rate);
    wave.averageBytesPerSecond = std::uint32_t(coding.bit_rate / 8);
    wave.blockAlign = std::uint16_t(coding.block_align);
    wave.bitsPerSample = std::uint16_t(coding.bits_per_coded_sample);
    return MediaType::audio(subtypeOf(coding.codec_id), wave);
}

MediaType videoType(const AVCodecParameters& coding, AVRational frameRate, int uprightTurn)
{
    VideoInfo info;
    // A quarter turn exchanges width and height: a 1920x1080 stream to be turned by 90 degrees is
    // announced as 1080x1920, the size its decoder gives.
    info.width = swapsSides(uprightTurn) ? coding.height : coding.width;
    info.height = swapsSides(uprightTurn) ? coding.width : coding.height;
    info.bitRate = std::uint32_t(coding.bit_rate);
    info.bitCount = std::uint16_t(coding.bits_per_coded_sample);
    // 25/1 frames per second give 40 ms per frame. An unknown rate has a numerator of 0, so the
    // test also keeps the division from failing and leaves the field at its default.
    if (frameRate.num > 0)
        info.averageTimePerFrame = kSecond * frameRate.den / frameRate.num;
    MediaType type = MediaType::video(subtypeOf(coding.codec_id), info);
    type.temporalCompression = true;
    return type;
}

// Only a lack of memory and an interruption keep their own status. A file that may not be read
// counts as a source that cannot be loaded, and whatever else goes wrong as an unknown type.
Status openFailure(int error)
{
    if (error == AVERROR(ENOMEM) || error == AVERROR_EXIT)
        return statusOf(error);
    return error == AVERROR(EACCES) ? kCannotLoadSourceFilter : kUnknownFileType;
}

} // namespace

Status MediaFile::open(const std::filesystem::path& path, const CancelCheck& isCancelled,
                       std::unique_ptr<MediaFile>& file)
{
    // With an error code, a path that cannot be examined gives kNotFound instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return kNotFound;

    auto opened = std::make_unique<MediaFile>();
    opened->m_isCancelled = isCancelled;
    const Status status = opened->load(path);
    // FFmpeg may call an interrupted open a success, with half an index and a failed stream.
    if (isCancelled && isCancelled())
        return kAborted;
    // The check belongs to the opening alone. Once it is cleared, the interrupt callback finds it
    // empty and lets later reads run.
    opened->m_isCancelled = nullptr;
    if (status == kOk)
        file = std::move(opened);
    return status;
}

Status MediaFile::load(const std::filesystem::path& path)
{
    AVFormatContext* context = notNull(avformat_alloc_context());
    // The context frees these strings itself with FFmpeg's allocator, so they must be copies made
    // by av_strdup, not literals.
    context->protocol_whitelist = notNull(av_strdup("file"));
    context->format_whitelist = notNull(av_strdup(kContainers));
    // The callback keeps the address of this member, so the object must stay where it is as long
    // as the context lives. open creates it on the heap and moves only the pointer.
    context->interrupt_callback.opaque = &m_isCancelled;
    context->interrupt_callback.callback = [](void* opaque) -> int {
        const auto& isCancelled = *static_cast<CancelCheck*>(opaque);
        return isCancelled && isCancelled();
    };

    // The explicit protocol keeps a colon in a file name from being read as the end of a protocol
    // name.
    const std::string address = "file:" + path.string();
    if (const int error = avformat_open_input(&context, address.c_str(), nullptr, nullptr))
        return openFailure(error);
    // Ownership is taken only here because avformat_open_input frees the context itself when it
    // fails; an earlier reset would free it twice.
    m_context.reset(context);

    const int result = avformat_find_stream_info(context, nullptr);
    if (result == AVERROR_EXIT || result == AVERROR(ENOMEM))
        return statusOf(result);
    // Other probing errors are passed over: what counts is whether at least one sound or video
    // stream can be used.
    if (!mainStream(AVMEDIA_TYPE_AUDIO) && !mainStream(AVMEDIA_TYPE_VIDEO))
        return kCannotLoadSourceFilter;
    return kOk;
}

std::span<AVStream* const> MediaFile::streams() const
{
    return {m_context->streams, m_context->nb_streams};
}

// The first stream of the kind wins, provided that its layout is known and it is no cover picture;
// null when there is none.
AVStream* MediaFile::mainStream(AVMediaType kind) const
{
    for (AVStream* stream : streams()) {
        const AVCodecParameters& coding = *stream->codecpar;
        if (coding.codec_type == kind && hasKnownLayout(coding) && !isCoverPicture(*stream))
            return stream;
    }
    return nullptr;
}

Time MediaFile::origin() const
{
    if (m_context->start_time == AV_NOPTS_VALUE)
        return 0;
    // FFmpeg counts the start in microseconds, so 1,500,000 becomes 1.5 s in graph time.
    return av_rescale(m_context->start_time, kSecond, AV_TIME_BASE);
}

// The stream's own length goes before the container's, which covers the whole file and is in
// another unit. Without either the result is empty, not zero.
std::optional<Time> MediaFile::duration(const AVStream& stream) const
{
    if (stream.duration > 0)
        return av_rescale_q(stream.duration, stream.time_base, kGraphTimeBase);
    if (m_context->duration > 0)
        return av_rescale(m_context->duration, kSecond, AV_TIME_BASE);
    return std::nullopt;
}

MediaType MediaFile::mediaType(AVStream& stream) const
{
    const AVCodecParameters& coding = *stream.codecpar;
    auto attachment = codingOf(stream);
    MediaType type = coding.codec_type == AVMEDIA_TYPE_AUDIO
                         ? audioType(coding)
                         : videoType(coding, av_guess_frame_rate(m_context.get(), &stream, nullptr),
                                     attachment->uprightTurn);
    type.attachment = std::move(attachment);
    return type;
}

// Zero or negative values, which probing leaves where it found nothing, are refused just like
// values above the limits. Anything but sound is judged by its picture sides.
bool hasKnownLayout(const AVCodecParameters& coding)
{
    if (coding.codec_type == AVMEDIA_TYPE_AUDIO) {
        return isWithin(coding.ch_layout.nb_channels, kMaxChannels)
               && isWithin(coding.sample_rate, kMaxSampleRate);
    }
    return isWithin(coding.width, kMaxPictureSide) && isWithin(coding.height, kMaxPictureSide);
}

bool isCoverPicture(const AVStream& stream)
{
    return stream.disposition & AV_DISPOSITION_ATTACHED_PIC;
}

std::shared_ptr<const Coding> codingOf(const AVStream& stream)
{
    auto coding = std::make_shared<Coding>();
    if (avcodec_parameters_copy(coding->parameters.get(), stream.codecpar) < 0)
        throw std::bad_alloc();
    // An aspect ratio set on the stream, which comes from the container, replaces the one in the
    // codec's parameters; an unset one leaves that in place.
    if (stream.sample_aspect_ratio.num > 0)
        coding->parameters->sample_aspect_ratio = stream.sample_aspect_ratio;
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        coding->uprightTurn = uprightTurnOf(stream);
    return coding;
}

} // namespace mediafilters
