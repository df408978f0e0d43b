#pragma once

// Little-endian numbers and bytes read from and appended to the stored structures, field by
// field.

#include <QByteArray>

#include <cstdint>

namespace outlook {

class BlobReader
{
public:
    explicit BlobReader(const QByteArray& bytes)
        : m_bytes(bytes)
    {}

    qsizetype remaining() const { return m_bytes.size() - m_position; }
    bool atEnd() const { return remaining() <= 0; }

    /// False, and nothing read, when the value would run past the end.
    bool read16(std::uint16_t& value);
    bool read32(std::uint32_t& value);
    bool readBytes(qsizetype count, QByteArray& bytes);
    bool skip(qsizetype count);

private:
    bool readNumber(int size, std::uint32_t& value);

    const QByteArray& m_bytes;
    qsizetype m_position = 0;
};

class BlobWriter
{
public:
    void write16(std::uint16_t value);
    void write32(std::uint32_t value);
    void writeBytes(const QByteArray& bytes) { m_bytes.append(bytes); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace outlook
