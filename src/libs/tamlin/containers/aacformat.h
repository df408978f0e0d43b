#pragma once

#include "tamlin/bitstream/bytes.h"

#include <array>
#include <optional>

namespace tamlin {

/// 0 for an index that names no rate.
constexpr int aacSampleRate(std::size_t index)
{
    constexpr std::array kRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};
    return index < kRates.size() ? kRates[index] : 0;
}

/// The header in front of each frame of an AAC transport stream.
class AdtsHeader
{
public:
    static constexpr std::size_t kSize = 7;

    /// Nothing unless `bytes` begin with the sync word and a length that holds the header.
    static std::optional<AdtsHeader> parse(ByteView bytes)
    {
        if (bytes.size() < kSize || bytes[0] != 0xFF || (bytes[1] & 0xF6) != 0xF0)
            return std::nullopt;
        AdtsHeader header;
        std::ranges::copy(bytes.first(kSize), header.m_bytes.begin());
        if (header.frameLength() < header.headerLength())
            return std::nullopt;
        return header;
    }

    /// Whether `bytes` begin with a header of the same stream.
    bool matches(ByteView bytes) const
    {
        return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 3, m_bytes.begin())
               && bytes[3] >> 4 == m_bytes[3] >> 4;
    }

    int profile() const { return m_bytes[2] >> 6; }
    int sampleRate() const { return aacSampleRate((m_bytes[2] >> 2) & 15); }
    int channels() const { return (m_bytes[2] & 1) << 2 | m_bytes[3] >> 6; }
    int rawDataBlocks() const { return (m_bytes[6] & 3) + 1; }
    /// With the header.
    int frameLength() const { return (m_bytes[3] & 3) << 11 | m_bytes[4] << 3 | m_bytes[5] >> 5; }

    /// A protected frame has a checksum, and the position of each block after the first.
    int headerLength() const
    {
        const bool isProtected = (m_bytes[1] & 1) == 0;
        return int(kSize) + (isProtected ? 2 * rawDataBlocks() : 0);
    }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

} // namespace tamlin
