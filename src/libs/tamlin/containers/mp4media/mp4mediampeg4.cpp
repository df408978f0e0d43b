/*
 * Reports the size and format of an MPEG-4 Visual track and moves its frames, keeping the decoder
 * configuration apart from the samples in the file. videoInfo() loads it into m_config,
 * readFrame() puts it in front of the first frame it delivers, and writeFrame() cuts it off the
 * first frame it gets. Both directions note in m_configHandled that this is done.
 */
#include "tamlin/containers/mp4media/mp4mediampeg4.h"

#include "tamlin/base/fourcc.h"
#include "tamlin/bitstream/h263utils.h"
#include "tamlin/bitstream/mpeg4utils.h"

#include <utility>

namespace tamlin {
namespace {

bool isSimpleProfile(int profileLevel)
{
    constexpr int kLevel0 = 8;
    return (profileLevel >= 1 && profileLevel <= 5) || profileLevel == kLevel0;
}

} // namespace

CMP4MediaBase::VideoInfo CMP4MediaMPEG4::videoInfo()
{
    if (mp4VideoDecoderInfo(reader(), m_config) != Mp4Result::Ok)
        return {};

    CMPEG4Utils::Config config = CMPEG4Utils::parseConfig(m_config);
    if (config.profileLevel == CMPEG4Utils::kIncomplete) {
        // A stream with short headers tells its size in each picture, the way H.263 does.
        Bytes bytes;
        if (Frame frame; readWholeSample(bytes, frame) != Result::Ok)
            return {};
        const CH263Utils::Picture picture = CH263Utils::parsePictureHeader(bytes);
        // The picture kind stands in for the profile level, so the test below judges it as well.
        config = {picture.width, picture.height, int(picture.kind)};
    }
    return {config.width, config.height,
            isSimpleProfile(config.profileLevel) ? TAMLIN_FOURCC_KAVREL_MPEG4_VSP_LEVEL_0 : 0};
}

CMP4MediaBase::Result CMP4MediaMPEG4::readFrame(std::span<std::uint8_t> buffer, Frame& frame)
{
    const ByteView prefix = m_configHandled ? ByteView() : m_config;
    if (prefix.size() > buffer.size())
        return Result::BufferTooSmall;

    // The sample goes behind the room left for the prefix: 30 bytes of configuration and a 500
    // byte sample give a length of 530. A failed read leaves the flag unset, so the next good one
    // carries the configuration.
    const Result result = CMP4MediaBase::readFrame(buffer.subspan(prefix.size()), frame);
    if (result == Result::Ok) {
        std::ranges::copy(prefix, buffer.begin());
        frame.length += prefix.size();
        m_configHandled = true;
    }
    return result;
}

CMP4MediaBase::Result CMP4MediaMPEG4::writeFrame(ByteView frame, double durationMs, bool isKeyFrame)
{
    if (!std::exchange(m_configHandled, true)) {
        const std::size_t length = CMPEG4Utils::configLength(frame);
        mp4SetVideoDecoderInfo(writer(), frame.first(length));
        frame = frame.subspan(length);
    }
    return CMP4MediaBase::writeFrame(frame, durationMs, isKeyFrame);
}

} // namespace tamlin
