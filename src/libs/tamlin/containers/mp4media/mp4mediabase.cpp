#include "tamlin/containers/mp4media/mp4mediabase.h"

namespace tamlin {

CMP4MediaBase::Result CMP4MediaBase::readFrame(std::span<std::uint8_t> buffer, Frame& frame)
{
    Mp4Sample sample;
    const Mp4Result result = mp4ReadVideoFrame(reader(), buffer, sample);
    return finishRead(result, sample, frame);
}

CMP4MediaBase::Result CMP4MediaBase::writeFrame(ByteView frame, double durationMs, bool isKeyFrame)
{
    const double ticks = (durationMs * m_timescale + 500) / 1000;
    const bool written =
        ticks <= UINT32_MAX
        && mp4WriteVideoFrame(writer(), frame, std::uint32_t(ticks), isKeyFrame) == Mp4Result::Ok;
    return written ? Result::Ok : Result::Refused;
}

void CMP4MediaBase::restart()
{
    m_configHandled = false;
    m_frameCount = 0;
}

CMP4MediaBase::Result CMP4MediaBase::readWholeSample(Bytes& bytes, Frame& frame)
{
    Mp4Sample sample;
    Mp4Result result = mp4ReadVideoFrame(reader(), {}, sample);
    bytes.resize(sample.size);
    if (result == Mp4Result::BufferTooSmall)
        result = mp4ReadVideoFrame(reader(), bytes, sample);
    return finishRead(result, sample, frame);
}

CMP4MediaBase::Result CMP4MediaBase::finishRead(Mp4Result result, const Mp4Sample& sample,
                                                Frame& frame)
{
    frame = {};
    switch (result) {
    case Mp4Result::Ok:
        frame.length = sample.size;
        frame.index = m_frameCount++;
        frame.timeMs = m_timescale == 0 ? 0 : double(sample.time) * 1000 / m_timescale;
        frame.isKeyFrame = sample.isKeyFrame;
        return Result::Ok;
    case Mp4Result::NotEnoughData:
    case Mp4Result::BufferTooSmall:
        return Result::BufferTooSmall;
    case Mp4Result::NoMoreFrames:
        return Result::EndOfTrack;
    default:
        return Result::Failed;
    }
}

} // namespace tamlin
