/*
 * Holds a frame's value as text or bytes, where the kind decides whether getData() answers and
 * which of the two a comparison looks at.
 */
#include "tamlin/tags/tagframebase.h"

#include "tamlin/tags/tagtext.h"

namespace tamlin {

void CTagFrameBase::setText(std::u16string_view text)
{
    m_text = untilZero(text);
    m_kind = Kind::Text;
}

void CTagFrameBase::setData(std::span<const std::uint8_t> bytes)
{
    // Only a null pointer is refused; an empty block with a real pointer is stored as data.
    if (!bytes.data())
        throw std::invalid_argument("#E# Nontextual frame ");
    m_data.assign(bytes.begin(), bytes.end());
    m_kind = Kind::Data;
}

std::span<const std::uint8_t> CTagFrameBase::getData() const
{
    if (m_kind != Kind::Data)
        throw std::logic_error("#E# Textual frame ");
    const ByteView picture = getPictureData();
    return picture.data() ? picture : m_data;
}

bool CTagFrameBase::hasSameValue(const CTagFrameBase& other) const
{
    if (m_kind != other.m_kind)
        return false;
    // Comparing through getData() leaves the wrapping out, so the same picture in two different
    // wrappings counts as equal.
    return m_kind == Kind::Data ? std::ranges::equal(getData(), other.getData())
                                : m_text == other.m_text;
}

} // namespace tamlin
