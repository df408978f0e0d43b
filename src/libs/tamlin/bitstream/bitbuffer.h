#pragma once

#include "tamlin/bitstream/bytes.h"

namespace tamlin {

/// Reads bit fields, most significant bit first. Throws MalformedData when the bits run out.
class CBitBuffer
{
public:
    explicit CBitBuffer(ByteView bytes)
        : m_bytes(bytes)
    {}

    /// Up to 32 bits.
    std::uint32_t getBits(int count);
    std::uint32_t peekBits(int count) const { return CBitBuffer(*this).getBits(count); }
    bool getFlag();
    void skipBits(int count);
    /// An unsigned Exp-Golomb code; also steps over a signed one.
    std::uint32_t getExpGolomb();

    bool isByteAligned() const { return m_bitsLeft == 0; }
    /// The index of the next byte that is yet untouched.
    std::size_t position() const { return m_position; }
    void setPosition(std::size_t position);

    /// When on, a byte 3 behind two zero bytes is passed over, as H.264 asks.
    void setEmulationPrevention(bool on) { m_emulationPrevention = on; }

private:
    void loadByte();

    ByteView m_bytes;
    std::size_t m_position = 0;
    std::uint8_t m_current = 0;
    int m_bitsLeft = 0;
    int m_zeroRun = 0;
    bool m_emulationPrevention = false;
};

} // namespace tamlin
