/*
 * Opens a media file and describes its streams as movie tracks, then creates sound extractions,
 * graphics worlds and players for it. The descriptions are made once, in the constructor, and a
 * track has the same index as its stream. A maxChunkSize other than zero also marks a track as
 * decodable, and the factory methods for sound and pictures give null without it. Those objects
 * get the path as well as the stream and read through readers of their own.
 */
#include "mediafilters/movie/movie.h"

#include "mediafilters/av/rotation.h"
#include "mediafilters/movie/audioextraction.h"
#include "mediafilters/movie/graphicsworld.h"
#include "mediafilters/movie/movieplayer.h"
#include "mediafilters/movie/movietime.h"

#include <algorithm>

namespace mediafilters {
namespace {

constexpr std::uint32_t kToolboxVersion = 0x07000000;
constexpr Time kAudioChunkTime = 100 * kMillisecond;

struct PixelLayout
{
    MoviePixelFormat format;
    AVPixelFormat pixels;
    int bits;
};

constexpr PixelLayout kPixelLayouts[] = {
    {MoviePixelFormat::Uyvy422, AV_PIX_FMT_UYVY422, 16},
    {MoviePixelFormat::Yuyv422, AV_PIX_FMT_YUYV422, 16},
    {MoviePixelFormat::Bgra, AV_PIX_FMT_BGRA, 32},
    {MoviePixelFormat::Rgba, AV_PIX_FMT_RGBA, 32},
    {MoviePixelFormat::Abgr, AV_PIX_FMT_ABGR, 32},
    {MoviePixelFormat::Argb, AV_PIX_FMT_ARGB, 32},
    {MoviePixelFormat::Bgr24, AV_PIX_FMT_BGR24, 24},
    {MoviePixelFormat::Rgb565Little, AV_PIX_FMT_RGB565LE, 16},
    {MoviePixelFormat::Rgb565Big, AV_PIX_FMT_RGB565BE, 16},
};

const PixelLayout* layoutOf(MoviePixelFormat format)
{
    // A format outside the table gives null, which callers turn into a size of 0 or a refusal.
    const auto* found = std::ranges::find(kPixelLayouts, format, &PixelLayout::format);
    return found == std::end(kPixelLayouts) ? nullptr : found;
}

MovieTrack::Kind kindOf(const AVStream& stream)
{
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
        return MovieTrack::Kind::Audio;
    // A cover picture becomes Other and is not left out, so that track and stream indexes stay
    // equal.
    if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !isCoverPicture(stream))
        return MovieTrack::Kind::Video;
    return MovieTrack::Kind::Other;
}

int maxChunkSize(const MovieTrack& track)
{
    // Four bytes are the most that a pixel takes in the table above: 1920 x 1080 gives 8,294,400.
    if (track.kind == MovieTrack::Kind::Video)
        return track.width * track.height * 4;
    const PcmFormat format = {track.channels, track.sampleRate};
    // At 48,000 Hz a chunk holds 4800 frames. At least one frame is counted, because a size of
    // zero would mark the track as not decodable.
    return int(format.frameSize() * std::max<std::size_t>(format.framesIn(kAudioChunkTime), 1));
}

} // namespace

Movie::Movie(std::filesystem::path path, std::unique_ptr<MediaFile> file)
    : m_path(std::move(path))
    , m_file(std::move(file))
{
    for (const AVStream* stream : m_file->streams())
        m_tracks.push_back(describe(*stream));
}

MovieTrack Movie::describe(const AVStream& stream) const
{
    const AVCodecParameters& coding = *stream.codecpar;
    const Time duration = m_file->duration(stream).value_or(0);

    MovieTrack track;
    track.kind = kindOf(stream);
    track.duration = toMovieTime(duration);
    if (stream.start_time != AV_NOPTS_VALUE) {
        // A track's duration includes the time before it sets in.
        const Time start = av_rescale_q(stream.start_time, stream.time_base, kGraphTimeBase);
        // The offset counts from the file's origin: a track that starts at 1.5 s in a file with
        // origin 1 s gets 0.5 s, and 10 s of content then make a duration of 10.5 s. A start
        // before the origin counts as 0.
        track.offset = std::max<MovieTime>(toMovieTime(start) - toMovieTime(m_file->origin()), 0);
        track.duration += track.offset;
    }
    track.sampleCount = stream.nb_frames;
    // Where the container gives no count, it is estimated from the duration without the offset: 10
    // s at 25 frames per second make 250.
    if (track.sampleCount == 0 && stream.avg_frame_rate.num > 0)
        track.sampleCount = av_rescale_q(duration, kGraphTimeBase, av_inv_q(stream.avg_frame_rate));
    // An estimate from the bit rate: 128,000 bits per second over 10 s give 160,000 bytes.
    track.dataSize = av_rescale(coding.bit_rate / 8, duration, kSecond);
    track.dataFormat.assign(reinterpret_cast<const char*>(&coding.codec_tag), 4);
    track.codecName = avcodec_get_name(coding.codec_id);
    track.sampleRate = coding.sample_rate;
    track.channels = coding.ch_layout.nb_channels;
    track.bitsPerSample = coding.bits_per_coded_sample;
    // Sizes are given as the picture is seen, so 1920 x 1080 with a quarter turn becomes 1080 x
    // 1920.
    const bool turnsSideways = swapsSides(uprightTurnOf(stream));
    track.width = turnsSideways ? coding.height : coding.width;
    track.height = turnsSideways ? coding.width : coding.height;
    // Has to follow the lines above, because maxChunkSize reads the size, rate and channels from
    // track.
    if (hasKnownLayout(coding) && avcodec_find_decoder(coding.codec_id))
        track.maxChunkSize = maxChunkSize(track);
    return track;
}

std::int32_t Movie::timeScale() const
{
    return kMovieTimeScale;
}

bool Movie::isDecodable(std::size_t track, MovieTrack::Kind kind) const
{
    // The range test comes first and guards both lookups after it.
    return track < m_tracks.size() && m_tracks[track].kind == kind && m_tracks[track].maxChunkSize;
}

std::unique_ptr<IMovieAudioExtraction> Movie::beginAudioExtraction(std::size_t track)
{
    if (!isDecodable(track, MovieTrack::Kind::Audio))
        return nullptr;
    auto extraction = std::make_unique<AudioExtraction>(m_path, *m_file->streams()[track]);
    // Setting the time is part of the creation, since it gives the extraction's timeline its
    // format. If the seek fails, the caller gets null.
    return extraction->setTime(0) ? std::move(extraction) : nullptr;
}

std::unique_ptr<IMovieGraphicsWorld>
Movie::createGraphicsWorld(std::size_t track, MoviePixelFormat format, int width, int height)
{
    const PixelLayout* layout = layoutOf(format);
    if (!layout || !isDecodable(track, MovieTrack::Kind::Video))
        return nullptr;
    const PictureFormat picture = {layout->pixels, width, height};
    // Refuses a size that comes to no bytes before a world and its buffer are made.
    if (picture.byteSize() == 0)
        return nullptr;
    return std::make_unique<GraphicsWorld>(m_path, *m_file->streams()[track], picture);
}

std::unique_ptr<IMoviePlayer> Movie::createPlayer(platform::IVideoSurface* surface)
{
    auto player = std::make_unique<MoviePlayer>();
    // The player loads the file by its path and shares nothing with m_file.
    return player->open(m_path, surface) ? std::move(player) : nullptr;
}

std::uint32_t MovieToolbox::version() const
{
    return kToolboxVersion;
}

int MovieToolbox::pixelSize(MoviePixelFormat format) const
{
    const PixelLayout* layout = layoutOf(format);
    return layout ? layout->bits : 0;
}

Status MovieToolbox::openMovie(const std::filesystem::path& file, std::unique_ptr<IMovie>& movie)
{
    std::error_code error;
    // The path is used again whenever a reader or player is created, so it must not depend on the
    // working directory of that moment.
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    std::unique_ptr<MediaFile> opened;
    const Status status = MediaFile::open(path, {}, opened);
    // On failure the caller's movie stays as it was.
    if (status == kOk)
        movie = std::make_unique<Movie>(path, std::move(opened));
    return status;
}

} // namespace mediafilters
