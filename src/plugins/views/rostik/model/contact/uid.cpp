/*
 * Holds an identifier as raw bytes and converts it to and from hexadecimal text.
 */
#include "rostik/model/contact/uid.h"

void CUid::set(std::int32_t length, const std::uint8_t* bytes)
{
    m_bytes.clear();
    if (length > 0 && bytes)
        m_bytes = QByteArray(reinterpret_cast<const char*>(bytes), length);
}

const std::uint8_t* CUid::data() const
{
    return m_bytes.isEmpty() ? nullptr : reinterpret_cast<const std::uint8_t*>(m_bytes.data());
}

bool CUid::equals(const CUid& other) const
{
    // Without the first test two empty identifiers would compare equal.
    return !m_bytes.isEmpty() && m_bytes == other.m_bytes;
}

QString CUid::toHexString() const
{
    return QString::fromLatin1(m_bytes.toHex());
}

bool CUid::fromHexString(const QString& text)
{
    m_bytes.clear();
    const QString digits = text.trimmed().toUpper();
    const auto isDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    };
    // Checked before decoding, because QByteArray::fromHex skips invalid characters instead of
    // failing. " 0a1F " becomes "0A1F" and gives the two bytes 0A and 1F.
    if (digits.size() % 2 != 0 || !std::all_of(digits.begin(), digits.end(), isDigit))
        return false;
    m_bytes = QByteArray::fromHex(digits.toLatin1());
    return true;
}
