/*
 * Declares an opened movie and the toolbox that opens it. The movie holds the file and its track
 * list, and hands out separate objects for sound, pictures and playback.
 */
#pragma once

#include "mediafilters/av/mediafile.h"
#include "mediagraph/movietoolbox.h"

namespace mediafilters {

class Movie : public IMovie
{
public:
    Movie(std::filesystem::path path, std::unique_ptr<MediaFile> file);

    std::int32_t timeScale() const override;
    // The list is filled in the constructor and not changed later, so the reference holds as long
    // as the movie lives.
    const std::vector<MovieTrack>& tracks() const override { return m_tracks; }

    std::unique_ptr<IMovieAudioExtraction> beginAudioExtraction(std::size_t track) override;
    std::unique_ptr<IMovieGraphicsWorld>
    createGraphicsWorld(std::size_t track, MoviePixelFormat format, int width, int height) override;
    std::unique_ptr<IMoviePlayer> createPlayer(platform::IVideoSurface* surface) override;

private:
    MovieTrack describe(const AVStream& stream) const;
    // False also for an index out of range, so callers need no test of their own.
    bool isDecodable(std::size_t track, MovieTrack::Kind kind) const;

    std::filesystem::path m_path;
    // Owns the streams that describe and the factory methods refer to.
    std::unique_ptr<MediaFile> m_file;
    std::vector<MovieTrack> m_tracks;
};

class MovieToolbox : public IMovieToolbox
{
public:
    std::uint32_t version() const override;
    int pixelSize(MoviePixelFormat format) const override;
    Status openMovie(const std::filesystem::path& file, std::unique_ptr<IMovie>& movie) override;
};

} // namespace mediafilters
