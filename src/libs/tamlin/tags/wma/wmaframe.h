#pragma once

#include "tamlin/tags/tagframebase.h"

namespace tamlin {

/// One attribute of a Windows Media file, under the id of its name.
class CWMAFrame final : public CTagFrameBase
{
};

} // namespace tamlin
