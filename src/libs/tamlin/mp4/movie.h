#pragma once

#include "tamlin/mp4/sampleentry.h"
#include "tamlin/mp4/sampletable.h"

namespace tamlin {

/// A length of time, in a timescale of its own.
struct Mp4Timing
{
    std::uint32_t timescale = 0;
    std::uint64_t duration = 0;

    bool isKnown() const { return timescale != 0 && duration != 0; }
    double seconds() const { return double(duration) / timescale; }
};

struct Mp4Track
{
    std::optional<std::uint64_t> duration; ///< from the track header, in the movie's timescale
    Mp4Timing media;
    std::uint32_t handler = 0;
    std::vector<SampleEntry> entries;
    SampleTable samples;
};

/// What is kept of a movie box: at most one track of each kind.
struct Mp4Movie
{
    Mp4Timing timing;
    std::optional<Mp4Track> video;
    std::optional<Mp4Track> audio;
};

/// Reads the payload of a "moov" box. Throws MalformedData.
Mp4Movie parseMovie(ByteView payload);

} // namespace tamlin
