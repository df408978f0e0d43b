#include "tamlin/containers/mp4media/mp4mediaavc.h"

#include "tamlin/base/fourcc.h"

namespace tamlin {
namespace {

std::uint32_t fourCCFor(CAVCUtils::Profile profile)
{
    switch (profile) {
    case CAVCUtils::Profile::Main:
        return TAMLIN_FOURCC_KAVREL_AVC_MAIN;
    case CAVCUtils::Profile::Extended:
        return TAMLIN_FOURCC_KAVREL_AVC_EXT;
    default:
        return TAMLIN_FOURCC_KAVREL_AVC_BASE;
    }
}

} // namespace

CMP4MediaBase::VideoInfo CMP4MediaAVC::videoInfo()
{
    Bytes record;
    if (mp4VideoDecoderInfo(reader(), record) != Mp4Result::Ok)
        return {};
    mp4CurrentVideoDescriptionIndex(reader(), m_descriptionIndex);
    const CAVCUtils::VideoInfo info = m_utils.videoInfo(record);
    return {info.width, info.height, fourCCFor(info.profile)};
}

CMP4MediaBase::Result CMP4MediaAVC::readFrame(std::span<std::uint8_t> buffer, Frame& frame)
{
    frame = {};
    if (!followDescription())
        return Result::Failed;
    if (const Result result = readWholeSample(m_sample, frame); result != Result::Ok)
        return result == Result::EndOfTrack ? Result::Ok : Result::Failed;

    const Bytes stream = m_utils.toStartCodes(m_sample, !m_configHandled);
    if (stream.size() > buffer.size()) {
        frame = {};
        return Result::BufferTooSmall;
    }
    std::ranges::copy(stream, buffer.begin());
    frame.length = stream.size();
    m_configHandled |= !stream.empty();
    return Result::Ok;
}

CMP4MediaBase::Result CMP4MediaAVC::writeFrame(ByteView frame, double durationMs, bool isKeyFrame)
{
    const std::optional<CAVCUtils::Sample> sample = m_utils.toLengthPrefixed(frame);
    if (!sample)
        return Result::Refused;
    if (!sample->record.empty())
        mp4SetVideoDecoderInfo(writer(), sample->record);
    if (sample->bytes.empty())
        return Result::Ok;
    return CMP4MediaBase::writeFrame(sample->bytes, durationMs, isKeyFrame);
}

/// Takes up the configuration of the next sample when it has another one than the last.
bool CMP4MediaAVC::followDescription()
{
    std::uint32_t index = 0;
    if (mp4CurrentVideoDescriptionIndex(reader(), index) != Mp4Result::Ok
        || index == m_descriptionIndex) {
        return true;
    }

    Bytes record;
    if (mp4VideoDecoderInfo(reader(), record) != Mp4Result::Ok)
        return false;
    m_utils.parseConfig(record);
    m_descriptionIndex = index;
    m_configHandled = false;
    return true;
}

} // namespace tamlin
