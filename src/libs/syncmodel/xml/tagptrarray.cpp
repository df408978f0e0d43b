#include "syncmodel/xml/tagptrarray.h"

#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/wbxmltokens.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <vector>

namespace syncmodel {

using namespace wbxml;

namespace {

const QByteArray kCdataStart = "<![CDATA[";
const QByteArray kCdataEnd = "]]>";

/// Whether the tag text is `MakeTagText (name, kind)`, compared in place: searches run for every
/// child of every command, and building the pattern cost more than the walk.
bool isTagText(QStringView text, QStringView name, int kind)
{
    const QStringView open = kind == kEndTag ? u"</" : u"<";
    const QStringView close = kind == kEmptyTag ? u"/>" : u">";
    return text.size() == open.size() + name.size() + close.size() && text.startsWith(open)
           && text.endsWith(close) && text.mid(open.size(), name.size()) == name;
}

/// Whether the tag text begins with "<", the name and a blank: a start tag with attributes.
bool isStartWithAttributes(QStringView text, QStringView name)
{
    return text.size() > name.size() + 1 && text.front() == u'<' && text.mid(1, name.size()) == name
           && text[name.size() + 1] == u' ';
}

/// The end tag's text that closes a start tag.
QString expectedEndText(const QString& startText)
{
    QString end = startText;
    end.insert(1, u'/');
    const qsizetype blank = end.indexOf(u' ');
    if (blank >= 0)
        end = end.left(blank) + u'>';
    return end;
}

/// The text of element content: references decoded outside CDATA sections, the pieces joined.
QString textOfContent(QByteArrayView bytes, unsigned codePage)
{
    QString text;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype start = bytes.indexOf(kCdataStart, at);
        const qsizetype plainEnd = start < 0 ? bytes.size() : start;
        text += DecodeXmlReferences(
            CByteStream(bytes.data() + at, int(plainEnd - at)).GetString(codePage));
        if (start < 0)
            break;
        const qsizetype contentStart = start + kCdataStart.size();
        const qsizetype end = bytes.indexOf(kCdataEnd, contentStart);
        const qsizetype contentEnd = end < 0 ? bytes.size() : end;
        text += CByteStream(bytes.data() + contentStart, int(contentEnd - contentStart))
                    .GetString(codePage);
        at = end < 0 ? bytes.size() : end + kCdataEnd.size();
    }
    return text;
}

/// References decoded in bytes; a numeric one becomes the UTF-8 of its character.
QByteArray decodeReferenceBytes(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype amp = bytes.indexOf('&', at);
        if (amp < 0) {
            out.append(bytes.sliced(at));
            break;
        }
        out.append(bytes.sliced(at, amp - at));
        const qsizetype semicolon = bytes.indexOf(';', amp + 1);
        const QString reference =
            semicolon < 0 ? QString() : QString::fromLatin1(bytes.sliced(amp, semicolon - amp + 1));
        const QString decoded = DecodeXmlReferences(reference);
        if (!reference.isEmpty() && decoded != reference) {
            out.append(decoded.toUtf8());
            at = semicolon + 1;
        } else {
            out.append('&');
            at = amp + 1;
        }
    }
    return out;
}

/// The bytes of element content: references decoded outside CDATA sections, the markers taken
/// out.
QByteArray bytesOfContent(QByteArrayView bytes)
{
    QByteArray out;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype start = bytes.indexOf(kCdataStart, at);
        if (start < 0) {
            out.append(decodeReferenceBytes(bytes.sliced(at)));
            break;
        }
        out.append(decodeReferenceBytes(bytes.sliced(at, start - at)));
        const qsizetype contentStart = start + kCdataStart.size();
        const qsizetype end = bytes.indexOf(kCdataEnd, contentStart);
        out.append(bytes.sliced(contentStart, (end < 0 ? bytes.size() : end) - contentStart));
        at = end < 0 ? bytes.size() : end + kCdataEnd.size();
    }
    return out;
}

/// The tags of one start text: all that count as one more level of it (start tags, and empty
/// elements with attributes, which have the same text), and the start tags among them.
struct NameFamily
{
    std::vector<int> opens;
    std::vector<int> starts;
};

/// End tags by the depth before them: the family's tags before the end tag less the end tags
/// before it.
using EndsByDepth = QHash<int, std::vector<int>>;

int countBefore(const std::vector<int>& positions, int position)
{
    return int(std::lower_bound(positions.begin(), positions.end(), position) - positions.begin());
}

EndsByDepth groupByDepth(const std::vector<int>& ends, const std::vector<int>& opens)
{
    EndsByDepth byDepth;
    for (std::size_t k = 0; k < ends.size(); ++k)
        byDepth[countBefore(opens, ends[k]) - int(k)].push_back(ends[k]);
    return byDepth;
}

/// The end tag of the start tag at `start`, or −1.
int findEndByDepth(const EndsByDepth& byDepth, const std::vector<int>& ends,
                   const std::vector<int>& opens, int start)
{
    const int depth = countBefore(opens, start) - countBefore(ends, start) + 1;
    const auto sameDepth = byDepth.constFind(depth);
    if (sameDepth == byDepth.cend())
        return -1;
    const std::vector<int>& positions = sameDepth.value();
    const auto end = std::upper_bound(positions.begin(), positions.end(), start);
    return end == positions.end() ? -1 : *end;
}

/// Keeps a stream handler's read position across a content read.
class PositionKeeper
{
public:
    explicit PositionKeeper(CStreamHandler* stream)
        : m_stream(stream)
        , m_position(stream->GetPosition())
    {}
    ~PositionKeeper() { m_stream->SetPosition(m_position); }

private:
    CStreamHandler* m_stream;
    std::int32_t m_position;
};

} // namespace

QString DecodeXmlReferences(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const std::pair<QStringView, QChar> kNamed[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"apos", u'\''}, {u"quot", u'"'}};
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(u'&', at);
        if (amp < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, amp - at);
        const qsizetype semicolon = text.indexOf(u';', amp + 1);
        const QStringView name =
            semicolon < 0 ? QStringView() : QStringView(text).mid(amp + 1, semicolon - amp - 1);
        bool decoded = false;
        for (const auto& [entity, character] : kNamed) {
            if (name == entity) {
                out += character;
                decoded = true;
                break;
            }
        }
        if (!decoded && name.size() > 1 && name[0] == u'#') {
            bool ok = false;
            const uint code = name[1] == u'x' || name[1] == u'X' ? name.mid(2).toUInt(&ok, 16)
                                                                 : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t point = code;
                out += QString::fromUcs4(&point, 1);
                decoded = true;
            }
        }
        if (decoded) {
            at = semicolon + 1;
        } else {
            out += u'&';
            at = amp + 1;
        }
    }
    return out;
}

int CTagPtrArray::Add(std::unique_ptr<CTag> tag)
{
    return Add(std::move(*tag));
}

int CTagPtrArray::Add(CTag tag)
{
    if ((m_size & (kBlockSize - 1)) == 0) {
        m_blocks.push_back(std::make_unique<std::vector<CTag>>());
        m_blocks.back()->reserve(kBlockSize);
    }
    m_blocks.back()->push_back(std::move(tag));
    return m_size++;
}

CTag* CTagPtrArray::GetAt(int index) const
{
    if (index < 0 || index >= m_size)
        return nullptr;
    return &tagAt(index);
}

void CTagPtrArray::DeleteAllTags()
{
    m_blocks.clear();
    m_size = 0;
}

int CTagPtrArray::ShiftOffsets(std::int32_t delta)
{
    for (const auto& block : m_blocks) {
        for (CTag& each : *block)
            each.ShiftOffsets(delta);
    }
    return m_size;
}

int CTagPtrArray::FindTag(const QString& name, int kind, int from, int to) const
{
    const int last = GetSize() - 1;
    if (to >= 0 && to <= last && from > to)
        return -1;
    if (to < 0 || to > last)
        to = last;
    if (from > to)
        return -1;
    if (from < 0)
        from = 0;

    // One walk serves both searches: the steps depend on the tags alone, so the first start tag
    // with attributes is the answer only when no tag of the exact text comes in the range.
    const bool withAttributes = kind != kEndTag;
    int firstWithAttributes = -1;
    for (int i = from; i <= to;) {
        const QString& text = tagAt(i).GetText();
        if (isTagText(text, name, kind))
            return i;
        if (withAttributes && firstWithAttributes < 0 && isStartWithAttributes(text, name))
            firstWithAttributes = i;
        if (text.contains(u'/')) {
            ++i;
            continue;
        }
        const int pair = tagAt(i).GetMatchIndex();
        if (pair > to)
            return firstWithAttributes;
        if (pair >= from && !(i == from && pair == to) && pair > i)
            i = pair;
        else
            ++i;
    }
    return firstWithAttributes;
}

int CTagPtrArray::FindClosingTag(const QString& name, int from, int to) const
{
    if (to < 0 || to >= GetSize())
        to = GetSize() - 1;
    const QString start = CTag::MakeTagText(name, kStartTag);
    for (int i = std::max(from, 0); i <= to; ++i) {
        const CTag* tag = &tagAt(i);
        if (tag->GetKind() == kStartTag && tag->GetText() == start)
            return tag->GetMatchIndex() <= to ? tag->GetMatchIndex() : -1;
    }
    return -1;
}

bool CTagPtrArray::contentRange(int index, std::int32_t& offset, std::int32_t& length) const
{
    const CTag* tag = GetAt(index);
    if (!tag)
        return false;
    const CTag* end = GetAt(tag->GetMatchIndex());
    if (!end)
        return false;
    offset = tag->GetContentOffset();
    length = tag->GetContentLength() != -1 ? tag->GetContentLength()
                                           : end->GetStartOffset() + 1 - offset;
    return offset >= 0;
}

HRESULT CTagPtrArray::readWbxmlPieces(int index, CStreamHandler* stream, CByteStream& out,
                                      bool& wholeRange) const
{
    wholeRange = false;
    const CTag* tag = GetAt(index);
    stream->SetPosition(tag->GetContentOffset() - 1);
    bool first = true;
    for (;;) {
        std::uint8_t token = 0;
        if (stream->MoveNext(&token) != S_OK)
            return first ? E_INVALIDARG : S_OK;
        HRESULT result = S_OK;
        std::uint32_t value = 0;
        switch (token) {
        case kEnd:
            return first ? S_FALSE : S_OK;
        case kInlineString:
            result = stream->ReadInlineString(out);
            break;
        case kTableString:
        case kTableReference:
            result = stream->ReadTableString(out, &value, m_stringTable);
            break;
        case kOpaque:
            result = stream->ReadOpaque(out, &value);
            break;
        case kEntity:
            result = stream->ReadMbUInt32(&value);
            if (result == S_OK && value > 0 && value <= 0x10FFFF) {
                const char32_t point = value;
                out.AppendString(QString::fromUcs4(&point, 1), m_stringTable.GetCodePage());
            }
            break;
        default:
            if (first)
                wholeRange = true;
            return S_OK;
        }
        if (result != S_OK)
            return result;
        first = false;
    }
}

HRESULT CTagPtrArray::GetContentText(int index, CStreamHandler* stream, QString* out,
                                     unsigned codePage) const
{
    if (!out)
        return E_POINTER;
    out->clear();
    std::int32_t offset = 0;
    std::int32_t length = 0;
    if (!stream || !stream->GetInput() || !contentRange(index, offset, length))
        return E_INVALIDARG;
    const CByteStream& input = *stream->GetInput();
    if (offset > input.GetLength())
        return E_INVALIDARG;
    length = std::clamp(length, 0, input.GetLength() - offset);
    const QByteArrayView range(input.bytes().constData() + offset, length);
    if (!m_binary) {
        *out = textOfContent(range, codePage);
        return S_OK;
    }
    PositionKeeper keeper(stream);
    CByteStream pieces;
    bool wholeRange = false;
    const HRESULT result = readWbxmlPieces(index, stream, pieces, wholeRange);
    if (wholeRange)
        pieces = CByteStream(range.data(), int(range.size()));
    *out = pieces.GetString(m_stringTable.GetCodePage());
    return failed(result) ? result : S_OK;
}

HRESULT CTagPtrArray::GetContentBytes(int index, CStreamHandler* stream, CByteStream* out) const
{
    if (!out)
        return E_POINTER;
    out->Clear();
    if (!stream || !stream->GetInput())
        return E_INVALIDARG;
    const CByteStream& input = *stream->GetInput();
    std::int32_t offset = 0;
    std::int32_t length = 0;
    const bool paired = contentRange(index, offset, length);
    if (paired) {
        offset = std::min(offset, input.GetLength());
        length = std::clamp(length, 0, input.GetLength() - offset);
    }
    if (!m_binary) {
        if (!paired)
            return E_INVALIDARG;
        *out =
            CByteStream(bytesOfContent(QByteArrayView(input.bytes().constData() + offset, length)));
        return S_OK;
    }
    const CTag* tag = GetAt(index);
    if (!tag || tag->GetContentOffset() < 0)
        return E_INVALIDARG;
    PositionKeeper keeper(stream);
    bool wholeRange = false;
    const HRESULT result = readWbxmlPieces(index, stream, *out, wholeRange);
    if (!wholeRange)
        return result;
    if (!paired)
        return E_INVALIDARG;
    *out = CByteStream(input.GetData() + offset, length);
    return S_OK;
}

void CTagPtrArray::PairTags(const PairingProgress& progress, bool sameLevelOnly)
{
    // A start tag pairs with the first end tag of its name (at its level, when asked) before
    // which the tags of its own text since the start are as many as those end tags since the
    // start. Counted from the array's first tag, that is the first such end tag whose depth
    // (family tags before it less end tags before it) equals the start's own depth plus one: the
    // end tags are grouped by depth once, and each start looks its end tag up there.
    const int count = GetSize();
    QHash<QString, NameFamily> families;
    QHash<std::pair<QString, std::int32_t>, std::vector<int>> ends;
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i, count);
        const CTag* tag = &tagAt(i);
        if (tag->GetKind() == kEndTag) {
            ends[{tag->GetText(), sameLevelOnly ? tag->GetLevel() : 0}].push_back(i);
        } else if (tag->GetKind() != kInvalidTag) {
            NameFamily& family = families[tag->GetText()];
            family.opens.push_back(i);
            if (tag->GetKind() == kStartTag)
                family.starts.push_back(i);
        }
    }
    for (auto family = families.cbegin(); family != families.cend(); ++family) {
        const QString endText = expectedEndText(family.key());
        QHash<std::int32_t, EndsByDepth> grouped;
        for (int start : family->starts) {
            const std::int32_t level = sameLevelOnly ? tagAt(start).GetLevel() : 0;
            const auto candidates = ends.constFind({endText, level});
            if (candidates == ends.cend())
                continue;
            auto byDepth = grouped.find(level);
            if (byDepth == grouped.end())
                byDepth = grouped.insert(level, groupByDepth(candidates.value(), family->opens));
            const int end =
                findEndByDepth(byDepth.value(), candidates.value(), family->opens, start);
            if (end < 0)
                continue;
            tagAt(start).SetMatchIndex(end);
            tagAt(end).SetMatchIndex(start);
        }
    }
}

void CTagPtrArray::PairTagsByLevel(const PairingProgress& progress)
{
    // Start tags waiting for their end, by level and name, in document order: an end tag closes
    // the first of them, which is the start that would have taken it first. A stray end tag gives
    // levels below the first tag's, even negative ones: they are levels like any other, so that
    // damaged input is paired in one pass as well. The names are views of the tags' own texts.
    const int count = GetSize();
    QHash<std::pair<std::int32_t, QStringView>, std::deque<int>> waiting;
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i, count);
        CTag* tag = &tagAt(i);
        tag->SetOwnIndex(i);
        const QStringView text = tag->GetText();
        if (tag->GetKind() == kStartTag) {
            waiting[{tag->GetLevel(), text.mid(1, text.size() - 2)}].push_back(i);
        } else if (tag->GetKind() == kEndTag) {
            const auto found = waiting.find({tag->GetLevel(), text.mid(2, text.size() - 3)});
            if (found == waiting.end() || found.value().empty())
                continue;
            const int start = found.value().front();
            found.value().pop_front();
            tagAt(start).SetMatchIndex(i);
            tag->SetMatchIndex(start);
        }
    }
}

} // namespace syncmodel
