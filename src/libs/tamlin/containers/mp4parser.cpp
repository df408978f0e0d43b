/*
 * Reads an MP4 file through the file library, fills the shared content description and hands out
 * audio and video units. open() comes first: it describes audio, video and container, and for
 * video picks the adapter that later delivers the frames. Describing can consume samples, so the
 * tracks are rewound before units are read. A track of an unsupported kind is logged and marked
 * absent, while missing decoder information or container data throws.
 */
#include "tamlin/containers/mp4parser.h"

#include "tamlin/base/exception.h"
#include "tamlin/containers/aacformat.h"
#include "tamlin/containers/mp4media/mp4mediaavc.h"
#include "tamlin/containers/mp4media/mp4mediah263.h"
#include "tamlin/containers/mp4media/mp4mediampeg4.h"

namespace tamlin {
namespace {

constexpr std::int32_t kAudioUnitSize = 16384;
constexpr std::int64_t kLargestVideoUnit = 256 * 1024 * 1024;
// Counted in UTF-16 units, so the field takes 520 bytes.
constexpr qsizetype kLocationUnits = 260;

struct AacObjectType
{
    // The audio object type, held in the top five bits of the decoder information.
    int number;
    FourCC format;
    const char16_t* codecName;
};

constexpr AacObjectType kAacObjectTypes[] = {
    {2, TAMLIN_FOURCC_KAVREL_AAC_LC, u"MPEG4 (AAC LC)"},
    {4, TAMLIN_FOURCC_KAVREL_AAC_LTP, u"MPEG4 (AAC LTP)"},
    {5, TAMLIN_FOURCC_KAVREL_eAACplus, u"MPEG4 (eAAC+)"},
};

// Indexes of AAC sample rates.
constexpr int kIndexOf48000 = 3;
constexpr int kIndexOf44100 = 4;
constexpr int kIndexOf8000 = 11;
// This index says that the rate itself follows as a number, which moves the fields behind it.
constexpr int kExplicitRate = 15;

std::int32_t truncated(double value)
{
    // Converting a double beyond the range of the integer is undefined, so large values are capped
    // first: 5e9 becomes 2147483647.
    return std::int32_t(std::min(value, double(INT32_MAX)));
}

} // namespace

Mp4Parser::Mp4Parser(ContentDescription& content, const ILogger& logger)
    : m_content(content)
    , m_logger(logger)
{}

bool Mp4Parser::open(const QString& path)
{
    // Kept before the tracks are described, because plainAacCustomData() writes the path into the
    // custom data.
    m_path = path;
    if (mp4OpenRead(m_file, path) != Mp4Result::Ok)
        return false;
    m_content.hasAudio = describeAudio();
    m_content.hasVideo = describeVideo();
    describeContainer();
    return m_content.hasAudio || m_content.hasVideo;
}

bool Mp4Parser::seek(std::uint32_t milliseconds)
{
    Mp4Position reached;
    // Without this, the first frame after a jump backwards could look to readVideo() like time
    // running back, and end the video.
    m_lastVideoTime = 0;
    return mp4Seek(m_file, milliseconds, m_content.hasVideo, reached) == Mp4Result::Ok;
}

MuxModule::AudioUnit Mp4Parser::readAudio(std::span<std::uint8_t> buffer, bool& ended)
{
    MuxModule::AudioUnit unit;
    // Samples are added whole, so a unit can exceed the wanted count: with 10 frames per unit and
    // samples of 4, it grows 4, 8, 12 and stops. A count of zero is treated as 1, both for the
    // unit and for a sample, so the loop makes progress.
    while (unit.frameCount < std::max(1, m_content.audio.framesPerUnit)) {
        Mp4Sample sample;
        const Mp4Result result = mp4ReadAudioFrames(m_file, buffer.subspan(unit.length), sample);
        if (result == Mp4Result::BufferTooSmall && unit.frameCount == 0)
            throw FatalException(
                "MP4_MUX::getNextAudioUnit: buffer too small for requested frames");
        if (result != Mp4Result::Ok) {
            // A full buffer ends just this unit, and the track goes on with the next call. Any
            // other failure ends the track, though the unit keeps the frames gathered so far.
            ended = result != Mp4Result::BufferTooSmall;
            break;
        }
        if (unit.frameCount == 0)
            unit.time = sample.timeMs;
        unit.length += sample.size;
        unit.frameCount += std::max(1, sample.frameCount);
    }
    return unit;
}

std::optional<MuxModule::VideoUnit> Mp4Parser::readVideo(std::span<std::uint8_t> buffer)
{
    CMP4MediaBase::Frame frame;
    if (!m_content.hasVideo || m_adapter->readFrame(buffer, frame) != CMP4MediaBase::Result::Ok
        || frame.index < 0) {
        return std::nullopt;
    }

    const auto time = std::uint32_t(truncated(frame.timeMs));
    // The exchange stores the new time and compares with the previous one. After a frame at 2000
    // ms, a dependent frame at 1900 ms counts as the end, while a key frame at 1900 ms is
    // delivered.
    if (time < std::exchange(m_lastVideoTime, time) && !frame.isKeyFrame)
        return std::nullopt;
    return MuxModule::VideoUnit{frame.length, time, frame.isKeyFrame};
}

bool Mp4Parser::describeAudio()
{
    Mp4AudioDescription track;
    if (mp4AudioDescription(m_file, track) != Mp4Result::Ok)
        return false;
    Bytes decoderInfo;
    if (mp4AudioDecoderInfo(m_file, decoderInfo) != Mp4Result::Ok)
        throw OutOfResourceException("MP4 DecoderSpecificInfo");

    // These values are set before the codec is looked at: describeAac() derives the byte rate from
    // the bitrate and replaces framesPerUnit, while describeAmr() leaves the track's own number in
    // place.
    AudioDescription& audio = m_content.audio;
    audio.duration = track.lengthMs;
    audio.bitrate = std::int32_t(track.averageBitrate);
    audio.framesPerUnit = track.framesPerSample;
    audio.codecName.clear();

    switch (track.type) {
    case mp4type::kMpeg4Audio:
        return describeAac(decoderInfo);
    case mp4type::kAmr:
    case mp4type::kAmrWideband:
        return describeAmr(track.type, decoderInfo);
    case mp4type::kQcelp:
        audio.codecName = u"QCELP 13k <not supported>";
        return refuse("File contains QCELP13K audio, not currently supported");
    case mp4type::kEvrc:
        audio.codecName = u"EVRC <not supported>";
        return refuse("File contains EVRC audio, not currently supported");
    default:
        audio.codecName = u"Unknown <not supported>";
        return refuse("File contains audio that is not currently supported or unknown");
    }
}

bool Mp4Parser::describeAac(const Bytes& info)
{
    constexpr std::string_view kTooShort = "MP4: Audio DecoderSpecificInfo is too short";
    if (info.size() < 2)
        return refuse(kTooShort);

    // The fields are packed across byte borders: five bits of object type, four of rate index,
    // four of channels. The bytes 0x12 0x10 give type 2, index 4 and 2 channels, which is AAC LC
    // at 44100 Hz in stereo.
    const auto* objectType =
        std::ranges::find(kAacObjectTypes, info[0] >> 3, &AacObjectType::number);
    const int rateIndex = (info[0] & 7) << 1 | info[1] >> 7;
    const int channels = (info[1] >> 3) & 15;
    if (rateIndex == kExplicitRate)
        return refuse("MP4: Audio SampleRateIndex failure");
    if (objectType == std::end(kAacObjectTypes))
        return refuse("MP4: Audio objectType not supported");
    // The indexes run from high rates to low ones, so those below this one stand for rates above
    // 48000 Hz.
    if (rateIndex < kIndexOf48000)
        return refuse("MP4: Audio samplerate not supported");
    if (channels == 0 && info.size() < 4)
        return refuse(kTooShort);

    AudioDescription& audio = m_content.audio;
    audio.format = objectType->format;
    audio.codecName = objectType->codecName;
    // A channel field of zero is replaced by four bits of the fourth byte, which is why that case
    // needs at least 4 bytes above.
    audio.channels = channels != 0 ? channels : (info[3] >> 2) & 15;
    audio.bitsPerSample = 16;
    audio.blockAlign = 2 * audio.channels;
    audio.averageBytesPerSecond = audio.bitrate / 8;
    audio.framesPerUnit = 1;
    audio.unitSize = kAudioUnitSize;

    if (audio.format == TAMLIN_FOURCC_KAVREL_eAACplus) {
        audio.samplerate = aacSampleRate(kIndexOf44100);
        audio.customData = enhancedAacCustomData(info);
    } else {
        // Indexes 12 to 14 get past the tests above, but are reported as rate 0 without a look
        // into the table.
        audio.samplerate = rateIndex <= kIndexOf8000 ? aacSampleRate(rateIndex) : 0;
        audio.customData = plainAacCustomData(info);
    }
    return true;
}

bool Mp4Parser::describeAmr(Mp4TypeFlags type, const Bytes& decoderInfo)
{
    const bool isWideband = type == mp4type::kAmrWideband;
    AudioDescription& audio = m_content.audio;
    audio.codecName = isWideband ? u"AMR Wideband" : u"AMR Narrowband";
    audio.format = isWideband ? TAMLIN_FOURCC_KAVREL_AMRWB : TAMLIN_FOURCC_KAVREL_AMR;
    audio.samplerate = isWideband ? 16000 : 8000;
    audio.channels = 1;
    audio.bitsPerSample = 16;
    audio.unitSize = kAudioUnitSize;
    audio.customData = decoderInfo;
    return true;
}

/// A 1, the file's location in a field of fixed size, and the counted decoder information.
Bytes Mp4Parser::plainAacCustomData(const Bytes& decoderInfo) const
{
    ByteWriter data(ByteOrder::LittleEndian);
    data.u8(1);
    // A shorter path is padded with zeros and a longer one cut, so the byte count that follows
    // starts at offset 521, behind 1 + 260 * 2 bytes.
    for (qsizetype i = 0; i < kLocationUnits; ++i)
        data.u16(i < m_path.size() ? m_path[i].unicode() : 0);
    return data.u32(decoderInfo.size()).append(decoderInfo).take();
}

/// The counted decoder information, and the first sample.
Bytes Mp4Parser::enhancedAacCustomData(const Bytes& decoderInfo)
{
    Mp4Sample sample;
    // This read has no room for data and serves to learn the sample's size; the next one fetches
    // it.
    mp4ReadAudioFrames(m_file, {}, sample);
    Bytes first(sample.size);
    if (mp4ReadAudioFrames(m_file, first, sample) != Mp4Result::Ok)
        first.clear();
    // The sample was read for the description only and has to come again as part of the first
    // unit.
    rewindTracks();
    return ByteWriter().u8(decoderInfo.size()).append(decoderInfo).append(first).take();
}

bool Mp4Parser::describeVideo()
{
    VideoDescription& video = m_content.video;
    video.codecName.clear();
    Mp4VideoDescription track;
    if (mp4VideoDescription(m_file, track) != Mp4Result::Ok)
        return false;

    video.duration = track.lengthMs;
    video.width = track.width;
    video.height = track.height;
    video.timescale = truncated(track.timescale);
    if (track.width == 0 || track.height == 0)
        return refuse("MP4: Video Description with zero size image!");
    // Scaled to frames per 1000 seconds: 12.5 frames a second become 12500.
    video.framerate = truncated(track.frameRate * 1000);

    chooseAdapter(track.type);
    // The adapter needs the file before videoInfo(), which may read from it.
    m_adapter->setContext(m_file);
    m_adapter->setTimescale(track.timescale);
    const CMP4MediaBase::VideoInfo stream = m_adapter->videoInfo();
    // A conflict is only logged; the content keeps the size given by the track header.
    if (stream.width != track.width || stream.height != track.height) {
        m_logger.log(kLogInfo,
                     "MP4: DecoderSpecificInfo video dimenssions conflict with header description");
    }
    // Zero is the adapter's sign for a stream that cannot be decoded.
    if (stream.fourCC == 0) {
        m_logger.postWarning(IMMCU::WARNING_VIDEO_NOTSUPPORTEDCONTENT,
                             u"Harvane MP4 decompression");
        return refuse("#E# MP4Mux: detected video compression not supported, video disabled");
    }

    video.format = stream.fourCC;
    video.codecName += u" (" + fourCCText(stream.fourCC) + u")";
    // Four bytes per pixel, so 640 x 480 gives 1228800. The product is formed in 64 bits, because
    // large dimensions would overflow 32 bits before the cap applies.
    video.unitSize =
        std::int32_t(std::min(std::int64_t(track.width) * track.height * 4, kLargestVideoUnit));
    // videoInfo() may have read the first sample to find the picture size, so the file and the
    // adapter both go back to the start.
    rewindTracks();
    return true;
}

/// The file library accepts no other video than these three kinds.
void Mp4Parser::chooseAdapter(Mp4TypeFlags type)
{
    if (type == mp4type::kMpeg4Video) {
        m_content.video.codecName = u"MPEG4";
        m_adapter = std::make_unique<CMP4MediaMPEG4>();
    } else if (type & mp4type::kAnyH263) {
        // A mask, since several type flags count as H.263.
        m_content.video.codecName = u"H263";
        m_adapter = std::make_unique<CMP4MediaH263>();
    } else {
        m_content.video.codecName = u"H264/AVC";
        m_adapter = std::make_unique<CMP4MediaAVC>();
    }
}

void Mp4Parser::describeContainer()
{
    Mp4StreamDescription stream;
    if (mp4StreamDescription(m_file, stream) != Mp4Result::Ok)
        throw FatalException("MP4_Mux::prepareRead: Error reading stream descripition");
    m_content.container.size = std::int64_t(stream.mediaSize);
    m_content.container.bitrate = std::int32_t(stream.averageBitrate);
}

void Mp4Parser::rewindTracks()
{
    Mp4Position reached;
    mp4Seek(m_file, 0, false, reached);
    // There may be no adapter yet, as audio is described before video.
    if (m_adapter)
        m_adapter->restart();
}

bool Mp4Parser::refuse(std::string_view reason) const
{
    m_logger.log(kLogInfo, reason);
    return false;
}

} // namespace tamlin
