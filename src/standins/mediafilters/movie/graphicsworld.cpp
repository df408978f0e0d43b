/*
 * Draws chosen frames of a video track into one pixel buffer. Asking for the frame after the last
 * one drawn reads on; other requests seek first.
 */
#include "mediafilters/movie/graphicsworld.h"

#include "mediafilters/movie/movietime.h"

namespace mediafilters {

GraphicsWorld::GraphicsWorld(const std::filesystem::path& path, const AVStream& stream,
                             PictureFormat format)
    : m_reader(path, stream)
    , m_format(format)
    , m_pixels(format.byteSize())
{}

Status GraphicsWorld::drawNextFrame(MovieTime& time, bool includeEdge)
{
    const bool readsOn = !includeEdge && m_lastDrawn == time;
    // Cleared before anything can fail, so that the call after a failure seeks again.
    m_lastDrawn.reset();
    if (!readsOn) {
        m_soughtTo = time;
        if (const Status status = m_reader.seek(fromMovieTime(time)); status != kOk)
            return status;
    }

    while (true) {
        FramePtr frame;
        if (const Status status = m_reader.read(frame); status != kOk)
            return status;
        // Frame times count from the last seek, so m_soughtTo has to stay unchanged while reading
        // on.
        const MovieTime frameTime = m_soughtTo + toMovieTime(frame->pts);
        if (frameTime > time || (includeEdge && frameTime == time)) {
            // The caller gets the frame's time back, and passing it in again without includeEdge
            // steps to the next frame.
            m_lastDrawn = time = frameTime;
            return m_scaler.convert(*frame, m_format, pixels());
        }
    }
}

} // namespace mediafilters
