#include "blobcursor.h"

namespace outlook {

bool BlobReader::readNumber(int size, std::uint32_t& value)
{
    if (remaining() < size)
        return false;
    value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = (value << 8) | std::uint8_t(m_bytes[m_position + index]);
    m_position += size;
    return true;
}

bool BlobReader::read16(std::uint16_t& value)
{
    std::uint32_t number = 0;
    if (!readNumber(2, number))
        return false;
    value = std::uint16_t(number);
    return true;
}

bool BlobReader::read32(std::uint32_t& value)
{
    return readNumber(4, value);
}

bool BlobReader::readBytes(qsizetype count, QByteArray& bytes)
{
    if (count < 0 || remaining() < count)
        return false;
    bytes = m_bytes.mid(m_position, count);
    m_position += count;
    return true;
}

bool BlobReader::skip(qsizetype count)
{
    if (count < 0 || remaining() < count)
        return false;
    m_position += count;
    return true;
}

void BlobWriter::write16(std::uint16_t value)
{
    m_bytes.append(char(value & 0xFF));
    m_bytes.append(char(value >> 8));
}

void BlobWriter::write32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.append(char((value >> shift) & 0xFF));
}

} // namespace outlook
