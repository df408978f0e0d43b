#pragma once

#include "mediafilters/av/handles.h"
#include "mediagraph/movietoolbox.h"

namespace mediafilters {

/// Every movie is presented on this scale, which holds the usual frame rates exactly.
constexpr std::int32_t kMovieTimeScale = 30000;

inline MovieTime toMovieTime(Time time)
{
    return av_rescale(time, kMovieTimeScale, kSecond);
}

inline Time fromMovieTime(MovieTime time)
{
    return av_rescale(time, kSecond, kMovieTimeScale);
}

} // namespace mediafilters
