#pragma once

#include "tamlin/tags/tagframebase.h"

namespace tamlin {

/// One item of the metadata of an MP4 file, under the id of its box type.
class CUDTAFrame final : public CTagFrameBase
{
};

} // namespace tamlin
