#pragma once

#include "tamlin/mp4/composedmovie.h"

namespace tamlin {

/// The size of every box of one composed track that depends on its tables, each with its header,
/// counted before any of them is written. The other boxes of a track have fixed sizes.
struct Mp4TrackSizes
{
    std::uint64_t trak = 0;
    std::uint64_t mdia = 0;
    std::uint64_t minf = 0;
    std::uint64_t stbl = 0;
    std::uint64_t stsd = 0;
    std::uint64_t sampleEntry = 0;
    std::uint64_t decoderBox = 0; ///< the box that ends the sample entry, such as "esds"
    std::uint64_t stts = 0;
    std::uint64_t stsc = 0;
    std::uint64_t stsz = 0;
    std::uint64_t stco = 0;
    std::uint64_t stss = 0; ///< 0 for audio, which lists no sync samples
};

namespace mp4size {

inline constexpr std::uint64_t kMovieHeader = 108;
inline constexpr std::uint64_t kTrackHeader = 92;
inline constexpr std::uint64_t kMediaHeader = 32;
inline constexpr std::uint64_t kHandler = 33;
inline constexpr std::uint64_t kVideoMediaHeader = 20;
inline constexpr std::uint64_t kSoundMediaHeader = 16;
inline constexpr std::uint64_t kDataInformation = 36;
inline constexpr std::uint64_t kDataReference = 28;
inline constexpr std::uint64_t kDataEntry = 12;

} // namespace mp4size

Mp4TrackSizes mp4VideoTrackSizes(const ComposedMovie& movie);
Mp4TrackSizes mp4AudioTrackSizes(const ComposedMovie& movie);

} // namespace tamlin
