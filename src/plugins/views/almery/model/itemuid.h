#pragma once

#include <QByteArray>
#include <QString>

/// The phone's byte id of a calendar entry. Empty for an entry that has never been on the phone.
class CItemUid
{
public:
    CItemUid() = default;
    CItemUid(int length, const uchar* bytes) { assign(length, bytes); }

    /// A length of 0 or less, or no bytes, leaves the uid empty.
    void assign(int length, const uchar* bytes);
    void clear() { m_bytes.clear(); }

    int length() const { return int(m_bytes.size()); }
    /// Null when empty.
    const uchar* data() const;
    bool isValid() const { return length() > 0; }

    /// True only when both have bytes and they are the same: two empty uids are never equal.
    bool equals(int length, const uchar* bytes) const;
    bool operator==(const CItemUid& other) const { return equals(other.length(), other.data()); }

    /// Two lower-case hexadecimal digits for each byte; empty without bytes.
    QString toHexString() const { return QString::fromLatin1(m_bytes.toHex()); }
    QByteArray toByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
