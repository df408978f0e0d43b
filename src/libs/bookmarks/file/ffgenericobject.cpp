#include "bookmarks/file/ffgenericobject.h"

#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

namespace bookmarks {

CFFGenericObject::CFFGenericObject()
{
    SetName(u"Generic Object"_qs);
}

HRESULT CFFGenericObject::Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source,
                                int first, int)
{
    if (!tags || !source)
        return syncmodel::E_FAIL;
    const syncmodel::CTag* tag = tags->GetAt(first);
    if (!tag)
        return syncmodel::S_FALSE;
    // The content runs to the partner only when that is the next tag: tags between them are
    // elements of their own, which would otherwise be written twice.
    if (tag->GetKind() == syncmodel::kStartTag && tags->GetAt(first + 1))
        m_content = TagTextBytes(*tags, *source, first, first + 1);
    else if (tag->GetKind() == syncmodel::kStartTag && tag->GetMatchIndex() >= 0)
        m_content = TagTextToPartnerOrNext(*tags, *source, first);
    for (const QString& word : tag->GetAttributes()) {
        if (!word.isEmpty())
            m_attributeWords.append(word);
    }
    return syncmodel::S_OK;
}

HRESULT CFFGenericObject::WriteHtml(CByteStream* out, int mode)
{
    if (mode != kHtmlMode || !out)
        return syncmodel::E_FAIL;
    const bool endTag = GetType() == 1;
    QString tag = endTag ? u"</"_qs : u"<"_qs;
    tag += GetName();
    for (const QString& word : m_attributeWords)
        tag += u' ' + word;
    tag += endTag && GetName() == u"A"_qs ? u">\r\n"_qs : u">"_qs;
    CByteStream html;
    html.AppendString(tag, syncmodel::kAnsiCodePage);
    if (!endTag && !m_content.IsEmpty() && GetName() != u"DL"_qs)
        html.Append(m_content);
    *out = std::move(html);
    return syncmodel::S_OK;
}

} // namespace bookmarks
