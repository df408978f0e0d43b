#pragma once

#include "mediagraph/status.h"
#include "platform/component.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class IVideoSurface;
}

// The movie toolbox opens QuickTime movies, and plays them or hands out their sound and pictures.

namespace mediagraph {

/// In units of the movie's time scale.
using MovieTime = std::int64_t;

enum class MoviePixelFormat {
    Uyvy422,    ///< '2vuy'
    UyvyLegacy, ///< 'UYVY'
    Yvyu422,    ///< 'YVYU'
    Yuv411,     ///< 'Y411'
    YuyvSigned, ///< 'yuvu'
    Yuyv422,    ///< 'yuvs'
    Bgra,
    Rgba,
    Abgr,
    Argb,
    Bgr24,
    Rgb565Little,
    Rgb565Big
};

struct MovieTrack
{
    enum class Kind { Video, Audio, Other };

    Kind kind = Kind::Other;
    MovieTime offset = 0;
    MovieTime duration = 0;
    std::int64_t sampleCount = 0;
    std::int64_t dataSize = 0;
    /// The bytes that one decoded piece takes at most; nothing when the track cannot be decoded.
    std::optional<int> maxChunkSize;
    std::string dataFormat; ///< Four characters.
    std::string codecName;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int width = 0;
    int height = 0;
};

/// Reads a sound track as packed signed 16-bit samples, at its own rate and channel count.
class KAVREL_EXPORT IMovieAudioExtraction
{
public:
    virtual ~IMovieAudioExtraction() = default;
    virtual bool setTime(MovieTime time) = 0;
    virtual MovieTime time() const = 0;
    /// The bytes written, which are 0 at the end; nothing on a failure.
    virtual std::optional<std::size_t> fill(std::span<std::uint8_t> buffer) = 0;
};

/// An off-screen picture that the frames of a video track are drawn into, top row first.
class KAVREL_EXPORT IMovieGraphicsWorld
{
public:
    virtual ~IMovieGraphicsWorld() = default;
    virtual std::span<std::uint8_t> pixels() = 0;
    virtual int rowBytes() const = 0;

    /// Draws the first frame after `time`, or at it too with `includeEdge`, and moves `time`
    /// there. kFalse when there is no such frame.
    virtual Status drawNextFrame(MovieTime& time, bool includeEdge) = 0;
};

/// Plays the first sound track and the first video track. Not for use by two threads at once.
class KAVREL_EXPORT IMoviePlayer
{
public:
    static constexpr int kFullVolume = 256;

    virtual ~IMoviePlayer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setTime(MovieTime time) = 0;
    virtual MovieTime time() const = 0;
    virtual void setVolume(int volume) = 0;

    /// To be called often while playing. Gives the failure that ended playback, once.
    virtual Status task() = 0;
    virtual bool isDone() const = 0;
};

class KAVREL_EXPORT IMovie
{
public:
    virtual ~IMovie() = default;
    /// Units per second.
    virtual std::int32_t timeScale() const = 0;
    virtual const std::vector<MovieTrack>& tracks() const = 0;

    // Each gives null on a failure.
    virtual std::unique_ptr<IMovieAudioExtraction> beginAudioExtraction(std::size_t track) = 0;
    virtual std::unique_ptr<IMovieGraphicsWorld>
    createGraphicsWorld(std::size_t track, MoviePixelFormat format, int width, int height) = 0;
    virtual std::unique_ptr<IMoviePlayer> createPlayer(platform::IVideoSurface* surface) = 0;
};

/// Tells whether the toolbox is installed, without loading it.
class IQuickTimeCheck : public platform::IComponent
{
public:
    static constexpr auto kInterfaceId =
        platform::Guid::of("{8C1F5A53-6B3E-4D27-9A51-2E7D0C94B610}");
    static constexpr char kProgId[] = "QuickTimeCheckObject.QuickTimeCheck";

    virtual bool IsQuickTimeAvailable() const = 0;
};

class KAVREL_EXPORT IMovieToolbox
{
public:
    virtual ~IMovieToolbox() = default;
    /// Binary-coded: 0x05020000 is 5.0.2.
    virtual std::uint32_t version() const = 0;
    /// Bits per pixel; 0 for a format that cannot be drawn.
    virtual int pixelSize(MoviePixelFormat format) const = 0;
    /// kNotFound when the file cannot be opened; another failure when it holds no movie.
    virtual Status openMovie(const std::filesystem::path& file, std::unique_ptr<IMovie>& movie) = 0;
};

} // namespace mediagraph
