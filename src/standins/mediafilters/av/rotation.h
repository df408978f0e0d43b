#pragma once

#include "mediafilters/av/scaler.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace mediafilters {

/// The degrees, clockwise, that turn the pictures of a track upright as its display matrix asks:
/// 0, 90, 180 or 270. A matrix that turns by any other angle counts as none.
int uprightTurnOf(const AVStream& stream);

/// Whether a turn by `degrees` swaps a picture's width and height.
inline bool swapsSides(int degrees)
{
    return degrees == 90 || degrees == 270;
}

/// The picture turned clockwise by 90, 180 or 270 degrees, with its time and other properties.
/// Its pixel aspect is turned with it. A layout that cannot be turned as it stands is first
/// brought into one that can by `scaler`.
Status turnPicture(const AVFrame& picture, int degrees, Scaler& scaler, FramePtr& turned);

} // namespace mediafilters
