#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

/// The phone's identifier of a contact or a group: bytes that the phone assigns.
class CUid
{
public:
    CUid() = default;
    CUid(std::int32_t length, const std::uint8_t* bytes) { set(length, bytes); }
    virtual ~CUid() = default;
    CUid(const CUid&) = default;
    CUid& operator=(const CUid&) = default;

    /// A length of 0 or less, or no bytes, leaves the identifier empty.
    void set(std::int32_t length, const std::uint8_t* bytes);
    void clear() { m_bytes.clear(); }

    std::int32_t length() const { return std::int32_t(m_bytes.size()); }
    /// Null when empty.
    const std::uint8_t* data() const;
    const QByteArray& bytes() const { return m_bytes; }

    /// Both have bytes, and the same ones: an empty identifier equals nothing.
    bool equals(const CUid& other) const;

    /// Two lower-case hexadecimal digits for each byte.
    QString toHexString() const;
    /// Empties the identifier, then reads pairs of hexadecimal digits of either case. False, and
    /// empty, for an odd count or any other character; true and empty for a blank text.
    bool fromHexString(const QString& text);

private:
    QByteArray m_bytes;
};
