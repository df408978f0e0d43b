#pragma once

#include "tamlin/bitstream/bytes.h"

#include <optional>

namespace tamlin {

/// Finds and decodes the frame headers of MPEG audio Layer III.
class CMP3Utils
{
public:
    struct Header
    {
        bool isMpeg1 = false; ///< otherwise MPEG-2 or MPEG-2.5
        int bitrate = 0;      ///< in kbit/s
        int sampleRate = 0;
        int channels = 0;
        int frameLength = 0; ///< in bytes, with the header

        int samplesPerFrame() const { return isMpeg1 ? 1152 : 576; }
    };

    static bool isFrameHeader(std::uint32_t word);
    /// Nothing for a word that is no frame header, or one of free format.
    static std::optional<Header> parseHeader(std::uint32_t word);

    /// The offset of the first header in `window`, which becomes header(). With `checkConsistency`
    /// it must have the sample rate and the channels of the one before.
    std::optional<std::size_t> findHeader(ByteView window, bool checkConsistency = false);
    const Header& header() const { return m_header; }

private:
    Header m_header;
};

} // namespace tamlin
