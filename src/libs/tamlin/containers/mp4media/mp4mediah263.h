#pragma once

#include "tamlin/containers/mp4media/mp4mediabase.h"

namespace tamlin {

/// H.263 pictures are stored as they are.
class CMP4MediaH263 final : public CMP4MediaBase
{
public:
    VideoInfo videoInfo() override;
};

} // namespace tamlin
