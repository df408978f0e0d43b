#include "syncmodel/xml/tag.h"

#include "platform/codepage.h"

namespace syncmodel {

CTag::CTag(const QString& text, std::int32_t startOffset, std::int32_t contentOffset,
           std::int32_t contentLength)
{
    Parse(text, startOffset, contentOffset, contentLength);
}

CTag::CTag(const QByteArray& bytes, std::int32_t startOffset, std::int32_t contentOffset,
           std::int32_t contentLength)
{
    Parse(platform::fromSystemCodePage(bytes), startOffset, contentOffset, contentLength);
}

QString CTag::MakeTagText(const QString& name, int kind, const QString& attributes)
{
    if (kind == kEndTag)
        return u"</"_qs + name + u'>';
    if (kind == kEmptyTag)
        return u'<' + name + u"/>"_qs;
    if (!attributes.isEmpty())
        return u'<' + name + u' ' + attributes + u'>';
    return u'<' + name + u'>';
}

QString CTag::GetName() const
{
    QStringView name(m_text);
    if (name.startsWith(u"</"))
        name = name.mid(2);
    else if (name.startsWith(u'<'))
        name = name.mid(1);
    if (name.endsWith(u"/>"))
        name.chop(2);
    else if (name.endsWith(u'>'))
        name.chop(1);
    return name.toString();
}

void CTag::SetContentRange(std::int32_t offset, std::int32_t length)
{
    m_contentOffset = offset;
    m_contentLength = length;
}

void CTag::ShiftOffsets(std::int32_t delta)
{
    m_startOffset += delta;
    if (m_contentOffset != -1)
        m_contentOffset += delta;
    for (auto& section : m_cdata)
        section.first += delta;
}

void CTag::AddCdataSection(std::int32_t offset, std::int32_t length)
{
    m_cdata.emplace_back(offset, length);
}

void CTag::Parse(const QString& text, std::int32_t startOffset, std::int32_t contentOffset,
                 std::int32_t contentLength)
{
    m_pairIndex = -1;
    m_level = 0;
    const qsizetype open = text.indexOf(u'<');
    const qsizetype close = text.indexOf(u'>');
    if (open < 0 || close < 0 || text.count(u'<') > 1 || text.count(u'>') > 1 || close < open) {
        m_kind = kInvalidTag;
        return;
    }
    m_text = text.mid(open, close - open + 1);
    m_startOffset = startOffset;
    if (m_text.contains(u"</"_qs)) {
        m_kind = kEndTag;
        m_contentOffset = m_contentLength = -1;
    } else if (m_text.contains(u"/>"_qs)) {
        m_kind = kEmptyTag;
        m_contentOffset = m_contentLength = -1;
    } else {
        m_kind = kStartTag;
        m_contentOffset =
            contentOffset >= 0 ? contentOffset : startOffset + std::int32_t(m_text.size());
        m_contentLength = contentLength;
    }
    const qsizetype blank = m_text.indexOf(u' ');
    if (blank < 0)
        return;
    const qsizetype end = m_text.indexOf(u'>');
    const QString attributes = m_text.mid(blank + 1, end - blank - 1);
    m_text.remove(blank, end - blank);
    m_attributes = attributes.split(u' ', Qt::SkipEmptyParts);
}

} // namespace syncmodel
