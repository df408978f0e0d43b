#pragma once

#include "tamlin/mp4/composedmovie.h"

namespace tamlin {

/// The size of a sample entry and of the decoder box that ends it, each with its header.
struct SampleEntrySizes
{
    std::uint64_t entry = 0;
    std::uint64_t decoderBox = 0;
};

/// Of the entries that the writers below write for the movie's stream of that kind.
SampleEntrySizes videoSampleEntrySizes(const ComposedMovie& movie);
SampleEntrySizes audioSampleEntrySizes(const ComposedMovie& movie);

/// Each writes the sample entry, with its decoder box, for the movie's stream of that kind.
void writeVideoSampleEntry(ByteWriter& out, const ComposedMovie& movie);
void writeAudioSampleEntry(ByteWriter& out, const ComposedMovie& movie);

} // namespace tamlin
