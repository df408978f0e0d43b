/*
 * Declares a drawing target whose buffer is sized once and reused for the frames drawn.
 */
#pragma once

#include "mediafilters/av/scaler.h"
#include "mediafilters/movie/trackreader.h"
#include "mediagraph/movietoolbox.h"

namespace mediafilters {

class GraphicsWorld : public IMovieGraphicsWorld
{
public:
    GraphicsWorld(const std::filesystem::path& path, const AVStream& stream, PictureFormat format);

    std::span<std::uint8_t> pixels() override { return m_pixels; }
    // Needs a height other than zero; 1,228,800 bytes in 480 rows give 2560.
    int rowBytes() const override { return int(m_pixels.size()) / m_format.height; }
    Status drawNextFrame(MovieTime& time, bool includeEdge) override;

private:
    TrackReader m_reader;
    PictureFormat m_format;
    Scaler m_scaler;
    std::vector<std::uint8_t> m_pixels;
    // The time of the last seek, to which frame times are added.
    MovieTime m_soughtTo = 0;
    // Empty means that the next call has to seek.
    std::optional<MovieTime> m_lastDrawn;
};

} // namespace mediafilters
