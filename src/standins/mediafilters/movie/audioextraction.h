/*
 * Declares a sound reader that the caller pulls from, with a position it can set.
 */
#pragma once

#include "mediafilters/av/pcmtimeline.h"
#include "mediafilters/movie/trackreader.h"
#include "mediagraph/movietoolbox.h"

namespace mediafilters {

class AudioExtraction : public IMovieAudioExtraction
{
public:
    AudioExtraction(const std::filesystem::path& path, const AVStream& stream);

    bool setTime(MovieTime time) override;
    MovieTime time() const override;
    std::optional<std::size_t> fill(std::span<std::uint8_t> buffer) override;

private:
    TrackReader m_reader;
    PcmFormat m_format;
    // Gets its format in setTime, which therefore has to come before the first fill.
    PcmTimeline m_timeline;
    // Decoded bytes that did not fit the last buffer.
    std::vector<std::uint8_t> m_pending;
    Time m_start = 0;
    std::int64_t m_framesGiven = 0;
};

} // namespace mediafilters
