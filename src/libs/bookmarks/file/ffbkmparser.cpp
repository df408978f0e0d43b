#include "bookmarks/file/ffbkmparser.h"

#include "bookmarks/file/collectionobject.h"
#include "bookmarks/file/ffgenericobject.h"

#include "syncmodel/xml/tagptrarray.h"

namespace bookmarks {

namespace {

/// The element name of a tag's text: after its first "/" when it holds one, else after "<".
QString elementNameOf(const QString& text)
{
    const qsizetype slash = text.indexOf(u'/');
    const qsizetype from = slash >= 0 ? slash + 1 : text.indexOf(u'<') + 1;
    const qsizetype close = text.indexOf(u'>', from);
    return text.mid(from, close < 0 ? -1 : close - from);
}

} // namespace

CFFBKMParser::CFFBKMParser(syncmodel::CStreamHandler* source)
{
    SetStreamHandler(source);
    SetRootName(u"A"_qs);
}

HRESULT CFFBKMParser::TokenToName(std::uint8_t, QString*, std::int32_t)
{
    return syncmodel::E_NOTIMPL;
}

HRESULT CFFBKMParser::CheckRoot(std::uint8_t)
{
    return syncmodel::E_NOTIMPL;
}

bool CFFBKMParser::IsBookmarkTag(const QString& tagText)
{
    QString name = tagText.section(u' ', 0, 0);
    name.remove(u'<').remove(u'>').remove(u'/');
    name = name.toUpper();
    static const QStringList kNames = {u"A"_qs,  u"DT"_qs, u"H3"_qs, u"P"_qs,
                                       u"DL"_qs, u"HR"_qs, u"DD"_qs};
    return kNames.contains(name);
}

HRESULT CFFBKMParser::BuildObjects()
{
    m_built = true;
    if (!m_objects)
        return syncmodel::S_OK;
    syncmodel::CTagPtrArray& tags = GetTokens();
    int index = 0;
    while (index < tags.GetSize()) {
        const syncmodel::CTag* tag = tags.GetAt(index);
        const bool list = tag->GetKind() == syncmodel::kStartTag && tag->GetText() == u"<DL>"_qs;
        std::unique_ptr<CBookmarkElement> element;
        if (list) {
            element = std::make_unique<CCollectionObject>();
        } else if (!IsBookmarkTag(tag->GetText())) {
            element = std::make_unique<CFFGenericObject>();
            element->SetType(tag->GetKind() == syncmodel::kStartTag ? 0 : 1);
        }
        if (element) {
            const HRESULT parsed =
                element->Parse(&tags, GetStreamHandler(), index, tag->GetMatchIndex());
            const QString name = elementNameOf(tag->GetText());
            if (syncmodel::failed(parsed)) {
                if (list)
                    ++m_droppedLists;
            } else if (list || !IsBookmarkTag(u'<' + name + u'>')) {
                // A damaged tag whose name comes out as one of the grammar's would be written
                // back as a list or an entry that the file never had.
                element->SetName(name);
                m_objects->Add(std::move(element));
            }
        }
        index = list && tag->GetMatchIndex() >= 0 ? tag->GetMatchIndex() + 1 : index + 1;
    }
    return syncmodel::S_OK;
}

} // namespace bookmarks
