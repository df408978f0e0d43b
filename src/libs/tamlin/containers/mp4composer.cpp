#include "tamlin/containers/mp4composer.h"

#include "tamlin/base/exception.h"
#include "tamlin/containers/mp4media/mp4mediaavc.h"
#include "tamlin/containers/mp4media/mp4mediah263.h"
#include "tamlin/containers/mp4media/mp4mediampeg4.h"

#include <bit>
#include <utility>

namespace tamlin {
namespace {

constexpr std::pair<FourCC, Mp4TypeFlags> kStreamTypes[] = {
    {TAMLIN_FOURCC_KAVREL_AVC_BASE, mp4type::kAvcBaseline},
    {TAMLIN_FOURCC_KAVREL_AVC_MAIN, mp4type::kAvcMain},
    {TAMLIN_FOURCC_KAVREL_AVC_EXT, mp4type::kAvcExtended},
    {TAMLIN_FOURCC_KAVREL_H263, mp4type::kH263Profile0},
    {TAMLIN_FOURCC_KAVREL_H263_PROFILE_3, mp4type::kH263Profile3},
    {TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_0, mp4type::kMpeg4Video},
    {TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_1, mp4type::kMpeg4Video},
    {TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_2, mp4type::kMpeg4Video},
    {TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_3, mp4type::kMpeg4Video},
    {TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_4a, mp4type::kMpeg4Video},
    {TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_5, mp4type::kMpeg4Video},
    {TAMLIN_FOURCC_KAVREL_AMR, mp4type::kAmr},
    {TAMLIN_FOURCC_KAVREL_AMRWB, mp4type::kAmrWideband},
    {TAMLIN_FOURCC_KAVREL_AAC_LC, mp4type::kMpeg4Audio},
    {TAMLIN_FOURCC_KAVREL_eAACplus, mp4type::kMpeg4Audio},
};

constexpr std::uint8_t kAmrFramesPerSample = 50;
constexpr double kAmrFramesPerSecond = 50;
constexpr double kAacSamplesPerFrame = 1024;
constexpr std::uint32_t kHighestAacTimescale = 64000;
constexpr std::int32_t kSmallestReservation = 2048;
constexpr std::int32_t kLargestReservation = 1000000;

Mp4TypeFlags streamType(FourCC format, Mp4TypeFlags kind)
{
    for (const auto& [known, type] : kStreamTypes) {
        if (known == format && (type & kind))
            return type;
    }
    throw NotSupportedException("MP4_Mux: unsupported target format");
}

Mp4AudioProperties amrProperties(const AudioDescription& audio)
{
    const bool isWideband = audio.format == TAMLIN_FOURCC_KAVREL_AMRWB;
    const int modeCount = isWideband ? 9 : 8;
    const int allModes = isWideband ? 0x83FF : 0x81FF;
    const bool hasOneMode = audio.amrMode >= 0 && audio.amrMode < modeCount;
    return {isWideband ? 16000u : 8000u, kAmrFramesPerSample,
            std::uint16_t(hasOneMode ? 1 << audio.amrMode : allModes)};
}

/// A sample entry has 16 bits for its rate, so a high one is divided by a power of two.
std::uint32_t aacTimescale(const AudioDescription& audio)
{
    const auto rate = std::uint32_t(audio.samplerate);
    if (rate > kHighestAacTimescale)
        return rate / (2 * std::bit_floor(rate / kHighestAacTimescale));
    return audio.format == TAMLIN_FOURCC_KAVREL_eAACplus ? 44100 : rate;
}

ByteView withoutAdtsHeader(ByteView unit)
{
    if (unit.size() < 2 || unit[0] != 0xFF || unit[1] >> 4 != 0xF)
        return unit;
    const bool isProtected = (unit[1] & 1) == 0;
    return unit.subspan(std::min<std::size_t>(isProtected ? 9 : 7, unit.size()));
}

} // namespace

Mp4Composer::Mp4Composer(ContentDescription& content)
    : m_content(content)
{}

bool Mp4Composer::open(const QString& path)
{
    Mp4TypeFlags types = 0;
    if (m_content.hasVideo)
        types |= streamType(m_content.video.format, mp4type::kAnyVideo);
    if (m_content.hasAudio)
        types |= streamType(m_content.audio.format, mp4type::kAnyAudio);

    const bool isMp4 = m_content.container.type == TAMLIN_FOURCC_DATATYPE_MP4;
    const std::uint32_t flags = isMp4 ? mp4flag::kMp4FileType : mp4flag::k3gpFileType;
    return types != 0 && mp4OpenWrite(m_file, path, types) == Mp4Result::Ok
           && mp4SetComposerFlags(m_file, flags) == Mp4Result::Ok && setupTracks();
}

void Mp4Composer::writeAudio(ByteView unit, int frameCount)
{
    if (m_decoderInfoPending) {
        unit = handleCustomData(unit);
        mp4SetAudioDecoderInfo(m_file, m_content.audio.customData);
        m_decoderInfoPending = false;
    }
    if (m_file.movie.types & mp4type::kMpeg4Audio)
        unit = withoutAdtsHeader(unit);

    const auto duration = std::uint32_t(frameCount * m_ticksPerAudioFrame + 0.5);
    if (mp4WriteAudioFrames(m_file, unit, duration) != Mp4Result::Ok)
        throw FatalException("MP4_Mux::putNextAudioUnit: mp4lib returned error");
}

void Mp4Composer::writeVideo(ByteView unit, std::uint32_t time, bool isKeyFrame)
{
    const double duration =
        time > m_lastVideoTime ? time - m_lastVideoTime : 1000000.0 / m_content.video.framerate;
    if (!m_adapter
        || m_adapter->writeFrame(unit, duration, isKeyFrame) != CMP4MediaBase::Result::Ok)
        throw FatalException("MP4_Mux::putNextVideoUnit: accWriteVideoFrame error");
    m_lastVideoTime = time;
}

void Mp4Composer::finish()
{
    std::int32_t& reservation = m_content.container.userDataReservation;
    reservation = std::clamp(reservation, kSmallestReservation, kLargestReservation) / 4 * 4;
    if (mp4FinishWrite(m_file, reservation) != Mp4Result::Ok)
        throw FatalException("MP4_Mux::close: mp4lib returned error");
}

bool Mp4Composer::setupTracks()
{
    return (!m_content.hasAudio || setUpAudio()) && (!m_content.hasVideo || setUpVideo());
}

bool Mp4Composer::setUpAudio()
{
    const AudioDescription& audio = m_content.audio;
    Mp4AudioProperties properties;
    if (m_file.movie.types & mp4type::kAnyAmr) {
        properties = amrProperties(audio);
        m_ticksPerAudioFrame = properties.timescale / kAmrFramesPerSecond;
    } else if (audio.samplerate > 0) {
        properties = {aacTimescale(audio), 1};
        m_ticksPerAudioFrame = kAacSamplesPerFrame * properties.timescale / audio.samplerate;
    }
    return mp4SetAudioProperties(m_file, properties) == Mp4Result::Ok;
}

bool Mp4Composer::setUpVideo()
{
    if (m_file.movie.types & mp4type::kMpeg4Video)
        m_adapter = std::make_unique<CMP4MediaMPEG4>();
    else if (m_file.movie.types & mp4type::kAnyAvc)
        m_adapter = std::make_unique<CMP4MediaAVC>();
    else
        m_adapter = std::make_unique<CMP4MediaH263>();

    const VideoDescription& video = m_content.video;
    const Mp4VideoProperties properties{
        .timescale = std::uint32_t(std::max(0, video.framerate)),
        .width = std::uint16_t(video.width),
        .height = std::uint16_t(std::abs(video.height)),
        .maximumBitrate = std::uint32_t(m_content.container.maxBitrate),
        .averageBitrate = std::uint32_t(m_content.container.bitrate)};
    m_adapter->setContext(m_file);
    m_adapter->setTimescale(properties.timescale);
    return mp4SetVideoProperties(m_file, properties) == Mp4Result::Ok;
}

ByteView Mp4Composer::handleCustomData(ByteView unit)
{
    constexpr std::size_t kTrailerSize = 17;

    AudioDescription& audio = m_content.audio;
    try {
        ByteReader reader(unit);
        if (audio.format == TAMLIN_FOURCC_KAVREL_AAC_LC) {
            audio.customData = reader.copy(std::max<int>(reader.u8(), 1) - 1);
            return reader.rest();
        }
        if (audio.format == TAMLIN_FOURCC_KAVREL_eAACplus) {
            const ByteView frame = reader.take(unit.size() - kTrailerSize);
            audio.customData = reader.copy(reader.u8());
            return frame;
        }
    } catch (const MalformedData&) {
        throw FatalException("MP4_Mux::handleCustomData: malformed custom data from encoder");
    }
    return unit;
}

} // namespace tamlin
