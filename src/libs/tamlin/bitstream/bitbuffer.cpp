#include "tamlin/bitstream/bitbuffer.h"

namespace tamlin {

std::uint32_t CBitBuffer::getBits(int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 1 | getFlag();
    return value;
}

bool CBitBuffer::getFlag()
{
    if (m_bitsLeft == 0)
        loadByte();
    return (m_current >> --m_bitsLeft) & 1;
}

void CBitBuffer::skipBits(int count)
{
    for (int i = 0; i < count; ++i)
        getFlag();
}

std::uint32_t CBitBuffer::getExpGolomb()
{
    int leadingZeros = 0;
    while (!getFlag()) {
        if (++leadingZeros == 32)
            throw MalformedData("an Exp-Golomb code is too long");
    }
    return (1u << leadingZeros) - 1 + getBits(leadingZeros);
}

void CBitBuffer::setPosition(std::size_t position)
{
    m_position = position;
    m_bitsLeft = 0;
    m_zeroRun = 0;
}

void CBitBuffer::loadByte()
{
    if (m_emulationPrevention && m_zeroRun >= 2 && m_position < m_bytes.size()
        && m_bytes[m_position] == 3) {
        setPosition(m_position + 1);
    }
    if (m_position >= m_bytes.size())
        throw MalformedData("the bits end early");

    m_current = m_bytes[m_position++];
    m_bitsLeft = 8;
    m_zeroRun = m_current == 0 ? m_zeroRun + 1 : 0;
}

} // namespace tamlin
