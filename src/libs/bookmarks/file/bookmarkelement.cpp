#include "bookmarks/file/bookmarkelement.h"

#include "syncmodel/text/xmlentities.h"
#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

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

QString HeldText(const QString& plain)
{
    QString held;
    held.reserve(plain.size());
    for (const QChar c : plain) {
        if (c == u'&')
            held += u"&amp;"_qs;
        else if (c == u'<')
            held += u"&lt;"_qs;
        else if (c == u'>')
            held += u"&gt;"_qs;
        else
            held += c;
    }
    return held;
}

QString HeldUrl(const QString& url)
{
    QString held;
    held.reserve(url.size());
    for (const QChar c : url) {
        if (c == u'"')
            held += u"%22"_qs;
        else if (c == u'<')
            held += u"%3C"_qs;
        else if (c == u'>')
            held += u"%3E"_qs;
        else
            held += c;
    }
    return held;
}

QString PlainText(const QString& held)
{
    QString text = held;
    syncmodel::DecodeXmlEntities(text);
    return text;
}

} // namespace bookmarks
