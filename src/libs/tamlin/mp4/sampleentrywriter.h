#pragma once

#include "tamlin/mp4/composedmovie.h"

namespace tamlin {

/// Each writes the sample entry, with its decoder box, for the movie's stream of that kind.
void writeVideoSampleEntry(ByteWriter& out, const ComposedMovie& movie);
void writeAudioSampleEntry(ByteWriter& out, const ComposedMovie& movie);

} // namespace tamlin
