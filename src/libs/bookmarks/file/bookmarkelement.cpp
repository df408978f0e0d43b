#include "bookmarks/file/bookmarkelement.h"

#include "syncmodel/text/xmlentities.h"
#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

#include <algorithm>
#include <array>

namespace bookmarks {

int CBookmarkElement::Render(int mode, syncmodel::CXMLParser*, int)
{
    ClearOutput();
    CByteStream bytes;
    if (WriteHtml(&bytes, mode) != syncmodel::S_OK)
        return -1;
    return SetOutput(std::move(bytes));
}

CByteStream TagTextBytes(const syncmodel::CTagPtrArray& tags, syncmodel::CStreamHandler& source,
                         int index, int until)
{
    CByteStream bytes;
    const syncmodel::CTag* tag = tags.GetAt(index);
    if (!tag)
        return bytes;
    // A tag's start offset is the byte before its "<".
    const syncmodel::CTag* end = tags.GetAt(until);
    const std::int32_t to = end ? end->GetStartOffset() + 1 : source.GetInputSize();
    const std::int32_t start = tag->GetContentOffset();
    if (start >= 0 && to > start)
        source.CopyInputBytes(bytes, start, to - start);
    return bytes;
}

CByteStream TagTextToPartnerOrNext(const syncmodel::CTagPtrArray& tags,
                                   syncmodel::CStreamHandler& source, int index)
{
    const syncmodel::CTag* tag = tags.GetAt(index);
    if (!tag)
        return {};
    const int partner = tag->GetMatchIndex();
    return TagTextBytes(tags, source, index, partner >= 0 ? partner : index + 1);
}

bool AttributeValue(const QString& word, const QString& key, bool* found, QString* value)
{
    const QString opening = key + u"=\""_qs;
    const qsizetype at = word.indexOf(opening);
    *found = at >= 0;
    value->clear();
    if (at < 0)
        return false;
    const qsizetype start = at + opening.size();
    const qsizetype close = word.indexOf(u'"', start);
    if (close < 0)
        return false;
    *value = word.mid(start, close - start);
    return true;
}

namespace {

struct Replacement
{
    QChar character;
    const char16_t* held;
};

/// `text` with each character of `replacements` written as its held form.
template<std::size_t N>
QString ReplaceEach(const QString& text, const std::array<Replacement, N>& replacements)
{
    QString held;
    held.reserve(text.size());
    for (const QChar c : text) {
        const auto found = std::find_if(replacements.begin(), replacements.end(),
                                        [c](const Replacement& r) { return r.character == c; });
        if (found != replacements.end())
            held += QString::fromUtf16(found->held);
        else
            held += c;
    }
    return held;
}

constexpr std::array<Replacement, 3> kTextReplacements = {{
    {u'&', u"&amp;"},
    {u'<', u"&lt;"},
    {u'>', u"&gt;"},
}};

constexpr std::array<Replacement, 3> kUrlReplacements = {{
    {u'"', u"%22"},
    {u'<', u"%3C"},
    {u'>', u"%3E"},
}};

} // namespace

QString HeldText(const QString& plain)
{
    return ReplaceEach(plain, kTextReplacements);
}

QString HeldUrl(const QString& url)
{
    return ReplaceEach(url, kUrlReplacements);
}

QString PlainText(const QString& held)
{
    QString text = held;
    syncmodel::DecodeXmlEntities(text);
    return text;
}

} // namespace bookmarks
