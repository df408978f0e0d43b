#include "tamlin/mp4/tracksizes.h"

#include "tamlin/mp4/box.h"
#include "tamlin/mp4/sampleentrywriter.h"

namespace tamlin {
namespace {

constexpr std::uint64_t kFullBoxHeaderSize = kBoxHeaderSize + 4;
constexpr std::uint64_t kCountSize = 4;

/// A full box that holds a count and then that many entries.
std::uint64_t countedBoxSize(std::size_t entries, std::uint64_t entrySize)
{
    return kFullBoxHeaderSize + kCountSize + entries * entrySize;
}

/// The sample tables, whose sizes both kinds of track count alike.
Mp4TrackSizes tableSizes(const ComposedTrack& track, const SampleEntrySizes& entry)
{
    Mp4TrackSizes sizes;
    sizes.decoderBox = entry.decoderBox;
    sizes.sampleEntry = entry.entry;
    sizes.stsd = kFullBoxHeaderSize + kCountSize + entry.entry;
    sizes.stts = countedBoxSize(track.timeRuns.size(), 8);
    sizes.stsc = countedBoxSize(track.sizes.empty() ? 0 : 1, 12);
    sizes.stsz = countedBoxSize(track.sizes.size(), 4) + 4; // and the constant size
    sizes.stco = countedBoxSize(track.offsets.size(), 4);
    return sizes;
}

/// The boxes around the sample table, from the inside out.
void addContainers(Mp4TrackSizes& sizes, std::uint64_t mediaKindHeader)
{
    sizes.stbl = kBoxHeaderSize + sizes.stsd + sizes.stts + sizes.stsc + sizes.stsz + sizes.stco
                 + sizes.stss;
    sizes.minf = kBoxHeaderSize + mediaKindHeader + mp4size::kDataInformation + sizes.stbl;
    sizes.mdia = kBoxHeaderSize + mp4size::kMediaHeader + mp4size::kHandler + sizes.minf;
    sizes.trak = kBoxHeaderSize + mp4size::kTrackHeader + sizes.mdia;
}

} // namespace

Mp4TrackSizes mp4VideoTrackSizes(const ComposedMovie& movie)
{
    Mp4TrackSizes sizes = tableSizes(movie.video, videoSampleEntrySizes(movie));
    sizes.stss = countedBoxSize(movie.video.syncSamples.size(), 4);
    addContainers(sizes, mp4size::kVideoMediaHeader);
    return sizes;
}

Mp4TrackSizes mp4AudioTrackSizes(const ComposedMovie& movie)
{
    Mp4TrackSizes sizes = tableSizes(movie.audio, audioSampleEntrySizes(movie));
    addContainers(sizes, mp4size::kSoundMediaHeader);
    return sizes;
}

} // namespace tamlin
