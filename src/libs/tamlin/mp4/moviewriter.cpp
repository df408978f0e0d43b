/*
 * Writes the file type box and the movie box of a composed file as byte strings. The box sizes are
 * counted first, in MovieSizes, and MovieWriter then puts the boxes down in file order with their
 * sizes already in the headers, so a change to a box's fields needs the same change in its size.
 * Sample offsets are kept relative to the media data and shifted by its position on writing. A
 * movie with values beyond 32 bits gives no bytes at all.
 */
#include "tamlin/mp4/moviewriter.h"

#include "tamlin/mp4/box.h"
#include "tamlin/mp4/sampleentrywriter.h"
#include "tamlin/mp4/tracksizes.h"

#include <algorithm>
#include <ctime>

namespace tamlin {
namespace {

constexpr std::uint32_t kMovieTimescale = 10000;
// 1.0 with 16 bits after the point; multiplying a whole number by it converts that number.
constexpr std::uint32_t kFixedOne = 0x00010000;
constexpr std::uint16_t kFullVolume = 0x0100;

std::uint32_t secondsSince1904()
{
    constexpr std::time_t kSecondsFrom1904To1970 = 2082844800;
    const std::time_t now = std::time(nullptr);
    // std::time returns -1 when it fails, and the dates then become 0.
    return now < 0 ? 0 : std::uint32_t(now + kSecondsFrom1904To1970);
}

// Rescales to kMovieTimescale and rounds to the nearest unit: 3003 at 90000 per second is 333.67,
// which becomes 334. A track that was never given a timescale counts as 0.
std::uint64_t movieDuration(const ComposedTrack& track)
{
    if (track.timescale == 0)
        return 0;
    return std::uint64_t(double(track.duration) * kMovieTimescale / track.timescale + 0.5);
}

// Takes the last offset for the highest, so samples have to be appended in rising order. A last
// offset of 0xFFFFFFF0 with the media at 48 comes to 0x100000020 and fails.
bool fits32Bits(const ComposedTrack& track, std::uint64_t mediaPosition)
{
    const std::uint64_t lastOffset = track.offsets.empty() ? 0 : track.offsets.back();
    return std::max({mediaPosition + lastOffset, track.duration, movieDuration(track)})
           <= UINT32_MAX;
}

/// Chunk offsets count from the first byte of the media data; the file's count from its start.
std::vector<std::uint32_t> mp4ShiftChunkOffsets(const std::vector<std::uint32_t>& offsets,
                                                std::uint64_t mediaPosition)
{
    std::vector<std::uint32_t> shifted(offsets.size());
    std::ranges::transform(offsets, shifted.begin(), [&](std::uint32_t offset) {
        // mp4WriteMovie has called fits32Bits before this, so the sum is not cut.
        return std::uint32_t(offset + mediaPosition);
    });
    return shifted;
}

/// The sizes of both tracks' boxes and of the movie box that holds them.
struct MovieSizes
{
    // A reserve under 8 bytes cannot hold a box header and is dropped: 7 gives no free box, 8 an
    // empty one. A track counts only when its type flag is set, by the same tests as in
    // MovieWriter::write.
    MovieSizes(const ComposedMovie& movie, std::size_t reservedSize)
        : video(mp4VideoTrackSizes(movie))
        , audio(mp4AudioTrackSizes(movie))
        , free(reservedSize >= kBoxHeaderSize ? reservedSize : 0)
        , moov(kBoxHeaderSize + mp4size::kMovieHeader
               + (movie.types & mp4type::kAnyVideo ? video.trak : 0)
               + (movie.types & mp4type::kAnyAudio ? audio.trak : 0) + free)
    {}

    // Members are initialised in this order, and `moov` reads the other three, so it must stay
    // last.
    Mp4TrackSizes video;
    Mp4TrackSizes audio;
    std::uint64_t free;
    std::uint64_t moov;
};

// Meant for one call of write, which gives its buffer away. It keeps references to the movie and
// the sizes, which must outlive it.
class MovieWriter
{
public:
    MovieWriter(const ComposedMovie& movie, const MovieSizes& sizes, std::uint64_t mediaPosition)
        : m_movie(movie)
        , m_sizes(sizes)
        , m_mediaPosition(mediaPosition)
    {}

    Bytes write()
    {
        writeBoxHeader(m_out, m_sizes.moov, "moov");
        mp4WriteMovieHeader();
        if (m_movie.types & mp4type::kAnyVideo)
            writeVideoTrack();
        if (m_movie.types & mp4type::kAnyAudio)
            writeAudioTrack();
        if (m_sizes.free != 0)
            mp4WriteFree(m_out, m_sizes.free);
        return m_out.take();
    }

private:
    // Compares addresses, so the track passed around must be the one inside m_movie and never a
    // copy.
    bool isVideo(const ComposedTrack& track) const { return &track == &m_movie.video; }

    const Mp4TrackSizes& sizesOf(const ComposedTrack& track) const
    {
        return isVideo(track) ? m_sizes.video : m_sizes.audio;
    }

    void writeDates() { m_out.u32(m_now).u32(m_now); }

    void writeUnityMatrix()
    {
        // Nine numbers: 1 0 0, 0 1 0, 0 0 1. The last column has 30 bits after the point, so its
        // 1.0 is 0x40000000.
        m_out.u32(kFixedOne).zeros(12).u32(kFixedOne).zeros(12).u32(0x40000000);
    }

    void mp4WriteMovieHeader()
    {
        constexpr std::uint32_t kNextTrackId = 0x00010000;

        writeFullBoxHeader(m_out, mp4size::kMovieHeader, "mvhd", 0);
        writeDates();
        m_out.u32(kMovieTimescale);
        m_out.u32(std::max(movieDuration(m_movie.video), movieDuration(m_movie.audio)));
        m_out.u32(kFixedOne).u16(kFullVolume).zeros(10);
        writeUnityMatrix();
        m_out.zeros(24).u32(kNextTrackId);
    }

    void writeVideoTrack()
    {
        writeBoxHeader(m_out, m_sizes.video.trak, "trak");
        mp4WriteVideoTrackHeader();
        mp4WriteVideoMedia();
    }

    void writeAudioTrack()
    {
        writeBoxHeader(m_out, m_sizes.audio.trak, "trak");
        mp4WriteAudioTrackHeader();
        writeBoxHeader(m_out, m_sizes.audio.mdia, "mdia");
        mp4WriteAudioMediaHeader();
        mp4WriteAudioHandler();
        mp4WriteAudioMediaInformation();
    }

    void mp4WriteVideoTrackHeader()
    {
        constexpr std::uint32_t kVideoTrackId = 1;
        writeTrackHeader(m_movie.video, kVideoTrackId, 0, m_movie.videoProperties);
    }

    void mp4WriteAudioTrackHeader()
    {
        constexpr std::uint32_t kAudioTrackId = 2;
        writeTrackHeader(m_movie.audio, kAudioTrackId, kFullVolume, {});
    }

    void writeTrackHeader(const ComposedTrack& track, std::uint32_t id, std::uint16_t volume,
                          const Mp4VideoProperties& picture)
    {
        // The sum of 1 for enabled, 2 for in the movie and 4 for in the preview.
        constexpr std::uint32_t kEnabledInMovieAndPreview = 7;

        writeFullBoxHeader(m_out, mp4size::kTrackHeader, "tkhd", kEnabledInMovieAndPreview);
        writeDates();
        // The last twelve zeros are eight reserved bytes, the layer and the alternate group.
        m_out.u32(id).zeros(4).u32(movieDuration(track)).zeros(12);
        m_out.u16(volume).zeros(2);
        writeUnityMatrix();
        // A width of 640 becomes 640 * 0x10000 = 0x02800000. Sound passes empty properties and
        // gets 0 by 0.
        m_out.u32(picture.width * kFixedOne).u32(picture.height * kFixedOne);
    }

    /// The whole "mdia" box of the video track.
    void mp4WriteVideoMedia()
    {
        writeBoxHeader(m_out, m_sizes.video.mdia, "mdia");
        writeMediaHeader(m_movie.video);
        writeHandler("vide");
        writeMediaInformation(m_movie.video);
    }

    void mp4WriteAudioMediaHeader() { writeMediaHeader(m_movie.audio); }
    void mp4WriteAudioHandler() { writeHandler("soun"); }
    void mp4WriteAudioMediaInformation() { writeMediaInformation(m_movie.audio); }

    void writeMediaHeader(const ComposedTrack& track)
    {
        // "und" in three groups of 5 bits, each letter less 0x60: 21, 14 and 4 make 0x55C4.
        constexpr std::uint16_t kUndeterminedLanguage = 0x55C4;

        writeFullBoxHeader(m_out, mp4size::kMediaHeader, "mdhd", 0);
        writeDates();
        // In the track's own timescale, unlike the track header. The duration is held in 64 bits,
        // and fits32Bits has made sure that it goes into 32.
        m_out.u32(track.timescale).u32(track.duration).u16(kUndeterminedLanguage).zeros(2);
    }

    void writeHandler(std::string_view handlerType)
    {
        writeFullBoxHeader(m_out, mp4size::kHandler, "hdlr", 0);
        // The thirteen zeros are twelve reserved bytes and the end of an empty name.
        m_out.zeros(4).text(handlerType).zeros(13);
    }

    void writeMediaInformation(const ComposedTrack& track)
    {
        writeBoxHeader(m_out, sizesOf(track).minf, "minf");
        writeMediaKindHeader(track);
        writeDataInformation();
        writeSampleTable(track);
    }

    void writeMediaKindHeader(const ComposedTrack& track)
    {
        if (isVideo(track)) {
            writeFullBoxHeader(m_out, mp4size::kVideoMediaHeader, "vmhd", 1);
            m_out.zeros(8);
        } else {
            writeFullBoxHeader(m_out, mp4size::kSoundMediaHeader, "smhd", 0);
            m_out.zeros(4);
        }
    }

    void writeDataInformation()
    {
        constexpr std::uint32_t kSelfContained = 1;

        writeBoxHeader(m_out, mp4size::kDataInformation, "dinf");
        writeFullBoxHeader(m_out, mp4size::kDataReference, "dref", 0);
        m_out.u32(1);
        // With this flag the entry carries no location, so the header is all of it.
        writeFullBoxHeader(m_out, mp4size::kDataEntry, "url ", kSelfContained);
    }

    void writeSampleTable(const ComposedTrack& track)
    {
        const Mp4TrackSizes& sizes = sizesOf(track);
        writeBoxHeader(m_out, sizes.stbl, "stbl");
        writeDescription(track);
        writeTimes(track);
        writeChunkRuns(track);
        writeSizes(track);
        writeNumberBox(sizes.stco, "stco", mp4ShiftChunkOffsets(track.offsets, m_mediaPosition));
        // Without an "stss" box each sample counts as a sync sample, as the format defines, so
        // audio gets none.
        if (isVideo(track))
            writeNumberBox(sizes.stss, "stss", track.syncSamples);
    }

    void writeDescription(const ComposedTrack& track)
    {
        writeFullBoxHeader(m_out, sizesOf(track).stsd, "stsd", 0);
        m_out.u32(1);
        if (isVideo(track))
            writeVideoSampleEntry(m_out, m_movie);
        else
            writeAudioSampleEntry(m_out, m_movie);
    }

    void writeTimes(const ComposedTrack& track)
    {
        writeFullBoxHeader(m_out, sizesOf(track).stts, "stts", 0);
        m_out.u32(track.timeRuns.size());
        for (const auto& [count, duration] : track.timeRuns)
            m_out.u32(count).u32(duration);
    }

    void writeChunkRuns(const ComposedTrack& track)
    {
        writeFullBoxHeader(m_out, sizesOf(track).stsc, "stsc", 0);
        // The single run also covers all later chunks, as each sample is a chunk of its own.
        // Without samples there is no chunk 1, so no run is written.
        if (track.sizes.empty())
            m_out.u32(0);
        else
            m_out.u32(1).u32(1).u32(1).u32(1); // one run: from chunk 1, one sample, description 1
    }

    void writeSizes(const ComposedTrack& track)
    {
        writeFullBoxHeader(m_out, sizesOf(track).stsz, "stsz", 0);
        m_out.u32(0); // no constant size
        writeNumbers(track.sizes);
    }

    void writeNumberBox(std::uint64_t size, std::string_view type,
                        const std::vector<std::uint32_t>& numbers)
    {
        writeFullBoxHeader(m_out, size, type, 0);
        writeNumbers(numbers);
    }

    void writeNumbers(const std::vector<std::uint32_t>& numbers)
    {
        m_out.u32(numbers.size());
        for (const std::uint32_t number : numbers)
            m_out.u32(number);
    }

    const ComposedMovie& m_movie;
    const MovieSizes& m_sizes;
    const std::uint64_t m_mediaPosition;
    // Read once, so that the dates in all headers agree.
    const std::uint32_t m_now = secondsSince1904();
    ByteWriter m_out;
};

// Writes the major brand, its minor version and the compatible brands. A brand left out makes the
// box four bytes shorter, so mp4FileTypeSize has to follow the same conditions. AVC replaces the
// major brand in all three cases.
void writeBrands(ByteWriter& out, const ComposedMovie& movie)
{
    const auto major = [&](const char* brand) {
        return movie.types & mp4type::kAnyAvc ? "3gp6" : brand;
    };
    const auto unless = [&](Mp4TypeFlags type, const char* brand) {
        return movie.types & type ? "" : brand;
    };

    if (movie.choosesMp4) {
        out.text(major("mp42")).u32(0);
        out.text("mp42").text("3gp4").text(unless(mp4type::kAmrWideband, "isom"));
    } else if (movie.chooses3gp) {
        out.text(major("3g2a")).u32(0x10000);
        out.text("3g2a").text(unless(mp4type::kQcelp, "3gp4")).text("isom");
    } else {
        out.text(major("3gp4")).u32(0x400);
        out.text("3gp4").text(unless(mp4type::kAmrWideband, "3g2a")).text("isom");
    }
}

} // namespace

std::uint64_t mp4FileTypeSize(const ComposedMovie& movie)
{
    // Header, major brand, minor version and compatible brands: 8 + 4 + 4 + 2 * 4 = 24, and a
    // third brand makes 28.
    constexpr std::uint64_t kWithTwoBrands = 24;
    constexpr std::uint64_t kWithThreeBrands = 28;

    // choosesMp4 wins when both are set, as it does in writeBrands.
    const Mp4TypeFlags leftOut =
        movie.chooses3gp && !movie.choosesMp4 ? mp4type::kQcelp : mp4type::kAmrWideband;
    return movie.types & leftOut ? kWithTwoBrands : kWithThreeBrands;
}

Bytes mp4WriteFileType(const ComposedMovie& movie)
{
    ByteWriter out;
    writeBoxHeader(out, mp4FileTypeSize(movie), "ftyp");
    writeBrands(out, movie);
    return out.take();
}

// Needs no media position, so it can be asked for before the media data is placed.
std::uint64_t mp4MovieSize(const ComposedMovie& movie, std::size_t reservedSize)
{
    return MovieSizes(movie, reservedSize).moov;
}

std::optional<Bytes> mp4WriteMovie(const ComposedMovie& movie, std::uint64_t mediaPosition,
                                   std::size_t reservedSize)
{
    const MovieSizes sizes(movie, reservedSize);
    if (!fits32Bits(movie.video, mediaPosition) || !fits32Bits(movie.audio, mediaPosition)
        || sizes.moov > UINT32_MAX) {
        return std::nullopt;
    }
    return MovieWriter(movie, sizes, mediaPosition).write();
}

} // namespace tamlin
