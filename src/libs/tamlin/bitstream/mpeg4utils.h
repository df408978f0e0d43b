#pragma once

#include "tamlin/bitstream/bytes.h"

namespace tamlin {

/// Reads the headers of MPEG-4 Visual streams.
class CMPEG4Utils
{
public:
    static constexpr int kNotSimpleProfile = 0;
    static constexpr int kIncomplete = 15;

    struct Config
    {
        int width = 0;
        int height = 0;
        int profileLevel = kNotSimpleProfile;
    };

    /// The length of the configuration headers in front of the first picture; 0 without a picture.
    static std::size_t configLength(ByteView frame);

    /// `config` begins with the visual object sequence start code.
    static Config parseConfig(ByteView config);
};

} // namespace tamlin
