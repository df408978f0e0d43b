#pragma once

#include "mediagraph/movietoolbox.h"
#include "tamlin/process/module.h"

namespace tamlin {

/// Sound and video that stay inside the movie toolbox.
inline constexpr PerKind<FourCC> kMovieInternalFormat{fourCC("AITQ"), fourCC("VITQ")};

/// How the QuickTime source hands its movie, untouched, to the QuickTime destination.
struct QuickTimeContext : SharedContext
{
    std::shared_ptr<mediagraph::IMovie> movie;
    PerKind<bool> hasTrack;
};

} // namespace tamlin
