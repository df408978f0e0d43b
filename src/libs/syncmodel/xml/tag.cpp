/*
 * Builds a tag from its markup: Parse classifies the text, cuts the attribute words out of it and
 * puts them into a separate block, allocated on first use. Offsets point into a document held
 * elsewhere, so ShiftOffsets has to be called when that document's bytes move. Match index and
 * level are set from outside after parsing, and a copy takes them along with its own copy of the
 * block.
 */
#include "syncmodel/xml/tag.h"

#include "platform/codepage.h"

namespace syncmodel {

static_assert(sizeof(CTag) <= 64, "a tag fits in one cache line");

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

CTag::~CTag() = default;
CTag::CTag(CTag&&) noexcept = default;
CTag& CTag::operator=(CTag&&) noexcept = default;

CTag::CTag(const CTag& other)
    : m_text(other.m_text)
    , m_startOffset(other.m_startOffset)
    , m_contentOffset(other.m_contentOffset)
    , m_contentLength(other.m_contentLength)
    , m_pairIndex(other.m_pairIndex)
    , m_level(other.m_level)
    , m_ownIndex(other.m_ownIndex)
    , m_kind(other.m_kind)
    , m_extras(other.m_extras ? std::make_unique<Extras>(*other.m_extras) : nullptr)
{}

CTag& CTag::operator=(const CTag& other)
{
    // The copy is made in a temporary and then moved in, so a failed allocation leaves this tag
    // unchanged.
    if (this != &other)
        *this = CTag(other);
    return *this;
}

const QStringList& CTag::GetAttributes() const
{
    static const QStringList kNone;
    return m_extras ? m_extras->attributes : kNone;
}

CTag::Extras& CTag::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

QString CTag::MakeTagText(const QString& name, int kind, const QString& attributes)
{
    // End and empty tags drop the attributes; a kind other than these two is written as a start
    // tag.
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
    // The longer marks are tested first, because "</a>" also starts with "<" and "<a/>" also ends
    // with ">"; otherwise the slash would stay in the name.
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
    // -1 means no content and must survive the shift as -1.
    if (m_contentOffset != -1)
        m_contentOffset += delta;
    if (!m_extras)
        return;
    for (auto& section : m_extras->cdata)
        section.first += delta;
}

void CTag::AddCdataSection(std::int32_t offset, std::int32_t length)
{
    extras().cdata.emplace_back(offset, length);
}

void CTag::Parse(const QString& text, std::int32_t startOffset, std::int32_t contentOffset,
                 std::int32_t contentLength)
{
    m_pairIndex = -1;
    m_level = 0;
    const qsizetype open = text.indexOf(u'<');
    const qsizetype close = text.indexOf(u'>');
    // An invalid tag keeps an empty text and offsets of -1.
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
        // A negative offset means that the content follows the tag directly: "<Item>" at 100 gives
        // 106. The size is taken before the attributes are cut out, so they count too.
        m_contentOffset =
            contentOffset >= 0 ? contentOffset : startOffset + std::int32_t(m_text.size());
        m_contentLength = contentLength;
    }
    const qsizetype blank = m_text.indexOf(u' ');
    if (blank < 0)
        return;
    const qsizetype end = m_text.indexOf(u'>');
    const QString attributes = m_text.mid(blank + 1, end - blank - 1);
    // The slash of an empty tag goes as well: `<a b="1"/>` leaves "<a>", and only the kind still
    // tells it from a start tag.
    m_text.remove(blank, end - blank);
    QStringList words = attributes.split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty())
        extras().attributes = std::move(words);
}

} // namespace syncmodel
