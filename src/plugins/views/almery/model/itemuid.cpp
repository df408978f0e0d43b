/*
 * Holds its own copy of the id bytes, so the caller may free its buffer after `assign`.
 */
#include "almery/model/itemuid.h"

#include <cstring>

void CItemUid::assign(int length, const uchar* bytes)
{
    if (length <= 0 || !bytes) {
        m_bytes.clear();
        return;
    }
    m_bytes = QByteArray(reinterpret_cast<const char*>(bytes), length);
}

const uchar* CItemUid::data() const
{
    return m_bytes.isEmpty() ? nullptr : reinterpret_cast<const uchar*>(m_bytes.constData());
}

bool CItemUid::equals(int length, const uchar* bytes) const
{
    // Null for an empty uid, which makes two empty ones unequal; the length check keeps memcmp
    // within the stored bytes.
    const uchar* own = data();
    if (!own || !bytes || length != this->length())
        return false;
    return std::memcmp(own, bytes, std::size_t(length)) == 0;
}
