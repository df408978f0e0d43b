/*
 * Opens a movie through the toolbox and serves it in one of three ways, chosen by the process
 * type. initialise picks at most one audio and one video track and describes the input from them.
 * It then hands the movie over in m_context, or lists the input formats, or lists them and builds
 * the decoding streams. m_movie is dropped at its end, so the helpers that read tracks work only
 * inside initialise. When decoding, produce fills chunks from the streams and setChanged passes
 * seeks on to them; both skip a kind without a stream.
 */
#include "tamlin/movie/quicktimesource.h"

#include "tamlin/base/exception.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/process/modulefactory.h"

#include <algorithm>

namespace tamlin {
namespace {

using mediagraph::MoviePixelFormat;
using mediagraph::MovieTrack;

constexpr std::size_t kLongestCodecName = 31;

struct PixelFormatNames
{
    MoviePixelFormat inToolbox;
    FourCC inEngine;
};

/// In the order in which they are offered.
constexpr PixelFormatNames kPixelFormats[] = {
    {MoviePixelFormat::Uyvy422, TAMLIN_FOURCC_UYVY},
    {MoviePixelFormat::Yuyv422, TAMLIN_FOURCC_YUY2},
    {MoviePixelFormat::Bgra, TAMLIN_FOURCC_XRGB},
    {MoviePixelFormat::Rgba, TAMLIN_FOURCC_XBGR},
    {MoviePixelFormat::Abgr, TAMLIN_FOURCC_RGBA},
    {MoviePixelFormat::Argb, TAMLIN_FOURCC_BGRA},
    {MoviePixelFormat::Bgr24, TAMLIN_FOURCC_RGB24},
    {MoviePixelFormat::Rgb565Little, TAMLIN_FOURCC_RGB565},
    {MoviePixelFormat::Rgb565Big, TAMLIN_FOURCC_BGR565},
};

// There is no result for a format outside kPixelFormats, so the caller must pass one that is
// listed there.
MoviePixelFormat toolboxFormatOf(FourCC format)
{
    return std::ranges::find(kPixelFormats, format, &PixelFormatNames::inEngine)->inToolbox;
}

void fillFormat(IAudioFormatCapability& format, const AudioDescription& audio)
{
    format.setFormat(audio.format);
    format.setDuration(audio.duration);
    format.setUnitSize(audio.unitSize);
    format.setSamplerate(audio.samplerate);
    format.setChannels(audio.channels);
    format.setBitDepth(audio.bitsPerSample);
    format.setBlockAlign(audio.blockAlign);
    format.setCodecName(audio.codecName.c_str());
}

void fillFormat(IVideoFormatCapability& format, const VideoDescription& video)
{
    format.setFormat(video.format);
    format.setDuration(video.duration);
    format.setUnitSize(video.unitSize);
    format.setWidth(video.width);
    format.setHeight(video.height);
    format.setPitch(video.pitch);
    format.setBitDepth(video.bitsPerPixel);
    format.setFramerate(video.framerate);
    format.setBitrate(video.bitrate);
    format.setCodecName(video.codecName.c_str());
}

} // namespace

QuickTimeSource::QuickTimeSource(mediagraph::IMovieToolbox& toolbox, ParameterSet* parameters,
                                 ContentInfo* contentIn, ContentInfo* contentOut)
    : Module(parameters, contentIn, contentOut)
    , m_toolbox(toolbox)
    , m_processType(parameters->root().getInteger(u"process.type"))
{
    setSourceName("QuickTimeSource");
    // Only the address is passed on here. handOver fills m_context later and deinitialise clears
    // it in place, so the address holds as long as the source lives.
    setSharedContext(&m_context);
    // The other process types decode, and only decoding has streams that can seek. Playback and
    // metadata runs therefore do without a 'process.control' set.
    if (m_processType != IMMCU::PROCESS_TYPE_PLAYBACK
        && m_processType != IMMCU::PROCESS_TYPE_METAONLY) {
        ParameterSet& control = parameters->root().requireSubset(
            u"process.control", "(QuickTimeSource) No 'process.control' set defined");
        m_controlObservation.attach(this, &control);
    }
}

void QuickTimeSource::initialise(mcuIO* io)
{
    // A second call without deinitialise in between does nothing. The flag is set only at the end,
    // so a call that threw can be repeated.
    if (m_isOpen)
        return;
    openMovie(*io);
    if (m_tracks.audio)
        describeAudio();
    if (m_tracks.video)
        describeVideo();

    if (m_processType == IMMCU::PROCESS_TYPE_PLAYBACK) {
        handOver();
    } else {
        addInputInformation();
        if (m_processType != IMMCU::PROCESS_TYPE_METAONLY)
            prepareDecoding();
    }
    // Dropped last, because the steps above read the tracks through it and handOver copies it into
    // m_context.
    m_movie.reset();
    m_isOpen = true;
}

void QuickTimeSource::deinitialise()
{
    m_context = {};
    m_audio.reset();
    m_video.reset();
    m_isOpen = false;
}

void QuickTimeSource::openMovie(const mcuIO& io)
{
    std::unique_ptr<mediagraph::IMovie> movie;
    const mediagraph::Status status = m_toolbox.openMovie(io.nativePath(), movie);
    if (status == mediagraph::kNotFound)
        throw FatalException(u"(QuikTimeSource) Failed to open file " + io.location());
    if (status != mediagraph::kOk)
        throw FatalException(u"(QuikTimeSource) Failed to make movie from file " + io.location());
    m_movie = std::move(movie);

    selectTracks();
    // A file whose audio and video tracks all lack a length ends here too, since considerTrack
    // selects none of them.
    if (!m_tracks.audio && !m_tracks.video)
        throw FatalException(u"(QuikTimeSource) No video or audio tracks found from file "
                             + io.location());

    // In milliseconds: 6000 units at 600 per second give 6000 * 1000 / 600 = 10000. selectTracks
    // has already refused a time scale of zero or less, so the division is defined.
    const auto millisecondsOf = [this](MediaKind kind) {
        return m_tracks[kind] ? std::uint32_t(track(kind).duration * 1000 / m_movie->timeScale())
                              : 0;
    };
    for (ContentInfo* content : {contentIn(), contentOut()}) {
        content->audio.duration = millisecondsOf(MediaKind::Audio);
        content->video.duration = millisecondsOf(MediaKind::Video);
        content->container.duration = std::max(content->audio.duration, content->video.duration);
    }
}

void QuickTimeSource::selectTracks()
{
    if (m_movie->timeScale() <= 0)
        throw FatalException("(QuikTimeSource) GetMovieTimeScale returned bad value");

    // Clears the choice of an earlier opening, which deinitialise leaves in place.
    m_tracks = {};
    for (std::size_t index = 0; index < m_movie->tracks().size(); ++index) {
        const MovieTrack::Kind kind = m_movie->tracks()[index].kind;
        if (kind != MovieTrack::Kind::Other)
            considerTrack(kind == MovieTrack::Kind::Audio ? MediaKind::Audio : MediaKind::Video,
                          index);
    }
}

// The first track of a kind that has a length wins, and a later one of that kind only raises a
// warning. The content flag is set even for a track without length, so hasVideo can be true while
// m_tracks.video is empty.
void QuickTimeSource::considerTrack(MediaKind kind, std::size_t index)
{
    const bool isAudio = kind == MediaKind::Audio;
    const MovieTrack& candidate = m_movie->tracks()[index];
    (isAudio ? contentIn()->hasAudio : contentIn()->hasVideo) = true;

    if (m_tracks[kind]) {
        postWarning(isAudio ? IMMCU::WARNING_AUDIO_MULTIPLETRACKS
                            : IMMCU::WARNING_VIDEO_MULTIPLETRACKS,
                    u"");
    } else if (candidate.duration > 0) {
        // prepareAudio dereferences maxChunkSize without a test and relies on this check.
        if (!candidate.maxChunkSize) {
            throw FatalException(isAudio ? "QuickTimeSource: failed get max chunk size"
                                         : "QuickTimeSource: failed to initialize QT video");
        }
        m_tracks[kind] = index;
    }
}

// Throws std::bad_optional_access when no track of the kind was selected, so callers test m_tracks
// first.
const MovieTrack& QuickTimeSource::track(MediaKind kind) const
{
    return m_movie->tracks()[m_tracks[kind].value()];
}

void QuickTimeSource::describeAudio()
{
    const MovieTrack& sound = track(MediaKind::Audio);
    AudioDescription& audio = contentIn()->audio;
    audio.samplerate = sound.sampleRate;
    audio.channels = sound.channels;
    audio.bitsPerSample = sound.bitsPerSample;
    audio.blockAlign = sound.bitsPerSample * sound.channels / 8;
    audio.codecName = fromUtf8(sound.dataFormat);
}

void QuickTimeSource::describeVideo()
{
    const MovieTrack& pictures = track(MediaKind::Video);
    const std::int64_t frameSize =
        pictures.dataSize / std::max<std::int64_t>(pictures.sampleCount, 1);
    // Samples per second: 300 samples * 600 units / a duration of 6000 = 30. The duration is not
    // zero, since considerTrack selects only tracks with a length.
    const std::int64_t rate = pictures.sampleCount * m_movie->timeScale() / pictures.duration;

    VideoDescription& video = contentIn()->video;
    video.width = pictures.width;
    video.height = pictures.height;
    // Whole bytes per pixel times 8: a mean frame of 614400 bytes at 640 x 480 gives 2 * 8 = 16.
    video.bitsPerPixel = std::int32_t(frameSize / (pictures.width * pictures.height) * 8);
    // Less than one frame in a second would round down to 0, so 1 is the least.
    video.framerate = std::int32_t(std::max<std::int64_t>(rate, 1));
    video.bitrate = std::int32_t(frameSize * video.framerate * 8);
    video.codecName = fromUtf8(pictures.codecName.substr(0, kLongestCodecName));
}

void QuickTimeSource::addInputInformation()
{
    if (m_tracks.audio) {
        IAudioFormatCapability& format = mediaContent()->addAudioIn();
        fillFormat(format, contentIn()->audio);
        // Has to follow fillFormat, which sets the format from the description.
        format.setFormat(kMovieInternalFormat.audio);
        mediaContent()->setInformation(&format);
    }
    if (m_tracks.video) {
        IVideoFormatCapability& format = mediaContent()->addVideoIn();
        fillFormat(format, contentIn()->video);
        format.setFormat(kMovieInternalFormat.video);
        mediaContent()->setInformation(&format);
    }
}

void QuickTimeSource::handOver()
{
    // Offers a kind under the movie's internal format, without a size or rate, and notes in
    // m_context that the track is there.
    const auto offer = [this](MediaKind kind, IFormatCapability& format) {
        format.setFormat(kMovieInternalFormat[kind]);
        connectionCapability()->addFormat(&format);
        mediaContent()->setInformation(&format);
        m_context.hasTrack[kind] = true;
    };
    if (m_tracks.audio)
        offer(MediaKind::Audio, mediaContent()->addAudioOut());
    if (m_tracks.video)
        offer(MediaKind::Video, mediaContent()->addVideoOut());
    m_context.movie = m_movie;
}

void QuickTimeSource::prepareDecoding()
{
    clearChunks();
    if (m_tracks.audio)
        prepareAudio();
    if (m_tracks.video)
        prepareVideo();
    publishChunkResources();
    // A video track sets hasVideo even when it was passed over for lack of length, and then the
    // movie is not marked here.
    if (!contentIn()->hasVideo)
        parameters()->root().setInteger(u"process.control.capabilities.seekable", 1);
}

void QuickTimeSource::prepareAudio()
{
    const MovieTrack& sound = track(MediaKind::Audio);
    // The addresses of the stream's buffers are passed on below, and they hold only until
    // deinitialise destroys m_audio.
    m_audio = std::make_unique<MovieAudioStream>(*m_movie, *m_tracks.audio);
    for (ChunkDataResource& buffer : m_audio->buffers())
        addAudioResource(&buffer);

    ContentInfo& output = *contentOut();
    // The output is 16-bit PCM whatever the track holds. The byte rate is the sample rate times
    // the block, as in 44100 * 4 = 176400.
    output.setAudioFormat(TAMLIN_FOURCC_WAVE_PCM, sound.channels, sound.sampleRate,
                          sound.sampleRate * m_audio->blockAlign(), m_audio->blockAlign(), 16);
    output.hasAudio = true;
    output.audio.unitSize = *sound.maxChunkSize;

    IAudioFormatCapability& format = mediaContent()->addAudioOut();
    fillFormat(format, output.audio);
    connectionCapability()->addFormat(&format);
}

void QuickTimeSource::prepareVideo()
{
    ContentInfo& output = *contentOut();
    VideoDescription& video = output.video;
    // Chosen first, because the stream is built for this format and size.
    video.format = choosePixelFormat();
    // A requested size is kept only when both sides are positive. Otherwise both come from the
    // track, so a width without a height is dropped.
    if (video.width <= 0 || video.height <= 0) {
        video.width = track(MediaKind::Video).width;
        video.height = track(MediaKind::Video).height;
    }

    const MoviePixelFormat pixels = toolboxFormatOf(video.format);
    m_video = std::make_unique<MovieVideoStream>(*m_movie, *m_tracks.video, pixels, video.width,
                                                 video.height);
    addVideoResource(&m_video->buffer()).video.pitch = std::uint32_t(m_video->rowBytes());

    video.topDown = video.format == TAMLIN_FOURCC_RGB24;
    video.bitsPerPixel = m_toolbox.pixelSize(pixels);
    // The row size is known only from the finished stream; 480 rows of 1920 bytes then make a unit
    // of 921600.
    video.pitch = m_video->rowBytes();
    video.unitSize = video.height * video.pitch;
    video.framerate = contentIn()->video.framerate;
    output.hasVideo = true;
    output.videoFormats.scalable = true;
    output.videoFormats.formatChanges = true;

    IVideoFormatCapability& format = mediaContent()->addVideoOut();
    fillFormat(format, video);
    connectionCapability()->addFormat(&format);
}

/// The format that was asked for, or else RGB24, or else the first that the engine knows.
FourCC QuickTimeSource::choosePixelFormat()
{
    ContentInfo& output = *contentOut();
    output.videoFormats.formats.clear();
    for (const auto& [inToolbox, inEngine] : kPixelFormats) {
        if (m_toolbox.pixelSize(inToolbox) > 0)
            output.addFormatIfKnown(inEngine);
    }
    if (output.videoFormats.formats.empty())
        throw FatalException("QuickTimeSource: no supported pixel formats in QT file");

    // Zero means that no format was asked for. A request that is turned down is only logged, and
    // the choice goes on below.
    if (const FourCC requested = output.video.format) {
        if (output.setPreferredFormat(requested))
            return requested;
        log(kLogInfo, "#W# unable to use requested pixel format");
    }
    // RGB24 may then stand in the list twice, which changes nothing: a refused candidate is just
    // passed over.
    std::vector<FourCC> candidates = ModuleFactory::instance().videoFormats();
    candidates.insert(candidates.begin(), TAMLIN_FOURCC_RGB24);
    for (const FourCC candidate : candidates) {
        if (output.setPreferredFormat(candidate))
            return candidate;
    }
    throw NotSupportedException(
        "#E# QuicktimeSource: Any of available pixelformats are not supported");
}

void QuickTimeSource::setChanged(ParameterSet* control)
{
    const std::int32_t target = control->getInteger(KEY::seek);
    for (const MediaKind kind : kMediaKinds) {
        // A negative target is ignored, and so is one that comes before initialise has built the
        // streams.
        if (MovieStream* stream = streams()[kind]; stream && target >= 0)
            stream->requestSeek(target);
    }
}

Chunk* QuickTimeSource::produce(Chunk* chunk)
{
    // A null chunk restarts the streams and is returned as null. Otherwise only the parts in use
    // are filled, and the same chunk goes back.
    for (const MediaKind kind : kMediaKinds) {
        MovieStream* stream = streams()[kind];
        if (stream && !chunk)
            stream->restart();
        else if (stream && chunk->part(kind).isUsed())
            stream->fill(chunk->part(kind));
    }
    return chunk;
}

} // namespace tamlin
