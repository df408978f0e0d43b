/*
 * Gives out a sound track as PCM in portions of the caller's size. Decoded frames pass through the
 * timeline into m_pending, and fill takes whole sample frames from its front.
 */
#include "mediafilters/movie/audioextraction.h"

#include "mediafilters/movie/movietime.h"

#include <algorithm>

namespace mediafilters {

AudioExtraction::AudioExtraction(const std::filesystem::path& path, const AVStream& stream)
    : m_reader(path, stream)
    , m_format{stream.codecpar->ch_layout.nb_channels, stream.codecpar->sample_rate}
{}

bool AudioExtraction::setTime(MovieTime time)
{
    m_start = fromMovieTime(time);
    m_framesGiven = 0;
    m_pending.clear();
    // A new timeline carries nothing over from the old position.
    m_timeline = PcmTimeline(m_format);
    return m_reader.seek(m_start) == kOk;
}

MovieTime AudioExtraction::time() const
{
    // Counts frames given out, so bytes still pending do not move the time.
    return toMovieTime(m_start + m_format.timeOf(m_framesGiven));
}

std::optional<std::size_t> AudioExtraction::fill(std::span<std::uint8_t> buffer)
{
    Status status = kOk;
    while (status == kOk && m_pending.size() < buffer.size()) {
        FramePtr frame;
        status = m_reader.read(frame);
        if (status == kOk)
            status = m_timeline.add(*frame, m_pending);
    }
    // A status that is neither kOk nor a failure only ends the loop; what is pending is still
    // given out.
    if (failed(status))
        return std::nullopt;

    // Rounds down to whole frames: with 4-byte frames, a 10-byte buffer gets 8 bytes.
    const std::size_t frames = std::min(m_pending.size(), buffer.size()) / m_format.frameSize();
    const std::size_t size = frames * m_format.frameSize();
    std::copy_n(m_pending.begin(), size, buffer.begin());
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(size));
    m_framesGiven += std::int64_t(frames);
    return size;
}

} // namespace mediafilters
