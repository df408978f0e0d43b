#pragma once

#include "tamlin/bitstream/bytes.h"

namespace tamlin {

/// Reads the headers of H.263 pictures.
class CH263Utils
{
public:
    enum class Kind { Unusable = 0, Baseline = 1, OptionalModes = 2 };

    struct Picture
    {
        int width = 0;
        int height = 0;
        Kind kind = Kind::Unusable;
    };

    /// Throws MalformedData when the header is cut short.
    static Picture parsePictureHeader(ByteView frame);
};

} // namespace tamlin
