#include "bookmarks/file/collectionobject.h"

#include "bookmarks/file/ffbkmobject.h"
#include "bookmarks/file/ffgenericobject.h"
#include "bookmarks/file/usedbookmarkids.h"

#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

namespace bookmarks {

using syncmodel::CTag;
using syncmodel::E_FAIL;
using syncmodel::S_OK;

namespace {

bool isStart(const CTag* tag, const char16_t* text)
{
    return tag && tag->GetKind() == syncmodel::kStartTag && tag->GetText() == QStringView(text);
}

/// The partner of a "<DD>" when it closes the text right away. A description holds no tags: one
/// whose partner lies beyond others ends at the next tag, or it would swallow the entries, and
/// the end of the list, that lie between, and write them back as its text.
int descriptionPartner(const syncmodel::CTagPtrArray& tags, int dd)
{
    const int partner = tags.GetAt(dd)->GetMatchIndex();
    return partner == dd + 1 ? partner : -1;
}

/// A description: the text of a "<DD>" up to the next tag as UTF-8, trailing blanks and line
/// ends removed.
QString descriptionText(syncmodel::CTagPtrArray& tags, syncmodel::CStreamHandler& source, int dd)
{
    QString text = TagTextBytes(tags, source, dd, dd + 1).GetString(syncmodel::kUtf8CodePage);
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\r' || text[end - 1] == u'\n'))
        --end;
    text.truncate(end);
    return text;
}

/// The index after a "<DD>" with its partner when that closes it.
int afterDescription(const syncmodel::CTagPtrArray& tags, int dd)
{
    const int partner = descriptionPartner(tags, dd);
    return partner >= 0 ? partner + 1 : dd + 1;
}

void appendAnsi(CByteStream& out, const QString& text)
{
    out.AppendString(text, syncmodel::kAnsiCodePage);
}

QString withoutBackslashes(QString text)
{
    return text.remove(u'\\');
}

} // namespace

QString IdOfElement(const syncmodel::CXMLObject* element)
{
    if (auto* bookmark = dynamic_cast<const CFFBKMObject*>(element))
        return bookmark->m_id;
    if (auto* folder = dynamic_cast<const CCollectionObject*>(element))
        return folder->m_id;
    return {};
}

CCollectionObject::CCollectionObject()
{
    SetName(u"DL"_qs);
}

CCollectionObject::~CCollectionObject() = default;

void CCollectionObject::SetId(const QString& id)
{
    m_id = id;
    UsedBookmarkIds::Add(id);
}

QString CCollectionObject::NewId()
{
    return NewBookmarkId();
}

HRESULT CCollectionObject::Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source,
                                 int first, int last)
{
    if (!tags || !source)
        return E_FAIL;
    const CTag* end = tags->GetAt(last);
    if (!isStart(tags->GetAt(first), u"<DL>") || !end || end->GetText() != u"</DL>"_qs)
        return E_FAIL;
    m_children = std::make_unique<syncmodel::CXMLObjectArray>();
    int index = first + 1;
    while (index < last) {
        const CTag* tag = tags->GetAt(index);
        HRESULT result = S_OK;
        if (tag->GetKind() != syncmodel::kStartTag) {
            ++index;
        } else if (tag->GetText() == u"<A>"_qs) {
            result = parseBookmark(*tags, *source, index, last);
        } else if (tag->GetText() == u"<H3>"_qs) {
            result = parseFolder(*tags, *source, index, last);
        } else if (tag->GetText() == u"<HR>"_qs) {
            auto separator = std::make_unique<CFFGenericObject>();
            separator->SetName(u"HR"_qs);
            m_children->Add(std::move(separator));
            ++index;
        } else {
            ++index;
        }
        if (syncmodel::failed(result))
            return E_FAIL;
    }
    if (m_children->IsEmpty())
        m_children.reset();
    return syncmodel::S_FALSE;
}

HRESULT CCollectionObject::parseBookmark(syncmodel::CTagPtrArray& tags,
                                         syncmodel::CStreamHandler& source, int& index, int last)
{
    const int partner = tags.GetAt(index)->GetMatchIndex();
    if (partner < 0 || partner >= last)
        return E_FAIL;
    auto bookmark = std::make_unique<CFFBKMObject>();
    if (syncmodel::failed(bookmark->Parse(&tags, &source, index, partner)))
        return E_FAIL;
    index = partner + 1;
    if (index < last && isStart(tags.GetAt(index), u"<DD>")) {
        bookmark->m_description = descriptionText(tags, source, index);
        index = afterDescription(tags, index);
    }
    m_children->Add(std::move(bookmark));
    return S_OK;
}

HRESULT CCollectionObject::parseFolder(syncmodel::CTagPtrArray& tags,
                                       syncmodel::CStreamHandler& source, int& index, int last)
{
    const int heading = index;
    const int partner = tags.GetAt(heading)->GetMatchIndex();
    // A heading's name holds no tags, or it would swallow the entries between them.
    if (partner != heading + 1 || partner >= last)
        return E_FAIL;
    index = partner + 1;
    QString description;
    if (index < last && isStart(tags.GetAt(index), u"<DD>")) {
        description = descriptionText(tags, source, index);
        index = afterDescription(tags, index);
    }
    const CTag* list = tags.GetAt(index);
    // A heading without its list makes no folder: its entries stay at this level.
    if (index >= last || !isStart(list, u"<DL>") || list->GetMatchIndex() < 0)
        return S_OK;
    const int listEnd = list->GetMatchIndex();
    if (listEnd >= last)
        return E_FAIL;
    auto folder = std::make_unique<CCollectionObject>();
    folder->m_name =
        TagTextBytes(tags, source, heading, partner).GetString(syncmodel::kUtf8CodePage);
    folder->m_description = description;
    folder->takeHeadingAttributes(tags.GetAt(heading)->GetAttributes());
    if (syncmodel::failed(folder->Parse(&tags, &source, index, listEnd)))
        return E_FAIL;
    m_children->Add(std::move(folder));
    index = listEnd + 1;
    return S_OK;
}

void CCollectionObject::takeHeadingAttributes(const QStringList& words)
{
    const QString keys[] = {u"ADD_DATE"_qs, u"LAST_MODIFIED"_qs, u"ID"_qs,
                            u"PERSONAL_TOOLBAR_FOLDER"_qs};
    QString values[4];
    bool taken[4] = {};
    for (const QString& word : words) {
        for (int key = 0; key < 4; ++key) {
            bool found = false;
            QString value;
            const bool valued = AttributeValue(word, keys[key], &found, &value);
            if (!found)
                continue;
            if (valued && !taken[key]) {
                values[key] = value;
                taken[key] = true;
            }
            break;
        }
    }
    m_added = std::int32_t(values[0].toUInt());
    m_modified = std::int32_t(values[1].toUInt());
    if (taken[2])
        SetId(values[2]);
    m_toolbarFolder = values[3].toUpper() == u"TRUE"_qs;
}

HRESULT CCollectionObject::WriteHtml(CByteStream* out, int mode)
{
    if (mode != kHtmlMode || !out)
        return E_FAIL;
    CByteStream html;
    if (!m_name.isEmpty()) {
        appendAnsi(html, u"<DT><H3"_qs);
        if (m_added != 0)
            appendAnsi(html, QStringLiteral(" ADD_DATE=\"%1\"").arg(std::uint32_t(m_added)));
        if (m_modified != 0)
            appendAnsi(html,
                       QStringLiteral(" LAST_MODIFIED=\"%1\"").arg(std::uint32_t(m_modified)));
        if (m_toolbarFolder)
            appendAnsi(html, u" PERSONAL_TOOLBAR_FOLDER=\"true\""_qs);
        if (!m_id.isEmpty())
            appendAnsi(html, QStringLiteral(" ID=\"%1\"").arg(m_id));
        appendAnsi(html, u">"_qs);
        html.AppendString(m_name, syncmodel::kUtf8CodePage);
        appendAnsi(html, u"</H3>\r\n"_qs);
        if (!m_description.isEmpty()) {
            appendAnsi(html, u"<DD>"_qs);
            html.AppendString(m_description, syncmodel::kUtf8CodePage);
            appendAnsi(html, u"\r\n"_qs);
        }
    }
    appendAnsi(html, u"<DL><p>\r\n"_qs);
    for (int i = 0; i < GetChildCount(); ++i) {
        CBookmarkElement* child = GetChild(i);
        auto* generic = dynamic_cast<CFFGenericObject*>(child);
        if (generic && !generic->IsSeparator())
            continue;
        // An entry that cannot be written fails the whole folder, so that no save drops it.
        if (!child || child->Render(kHtmlMode, nullptr, 0) < 0)
            return E_FAIL;
        CByteStream bytes;
        child->GetOutput(bytes);
        html.Append(bytes);
        if (generic)
            appendAnsi(html, u"\r\n"_qs);
    }
    appendAnsi(html, u"</DL><p>\r\n"_qs);
    *out = std::move(html);
    return S_OK;
}

HRESULT CCollectionObject::EnsureChildren()
{
    if (m_children)
        return syncmodel::S_FALSE;
    m_children = std::make_unique<syncmodel::CXMLObjectArray>();
    return S_OK;
}

int CCollectionObject::GetChildCount() const
{
    return m_children ? m_children->GetSize() : 0;
}

CBookmarkElement* CCollectionObject::GetChild(int index) const
{
    return m_children ? static_cast<CBookmarkElement*>(m_children->GetAt(index)) : nullptr;
}

int CCollectionObject::indexOfId(const QString& id) const
{
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (IdOfElement(GetChild(i)) == id)
            return i;
    }
    return -1;
}

CBookmarkElement* CCollectionObject::FindChildById(const QString& id) const
{
    return GetChild(indexOfId(id));
}

CFFBKMObject* CCollectionObject::FindChildByFeedUrl(const QString&, const QString& feedUrl) const
{
    if (feedUrl.isEmpty())
        return nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* bookmark = dynamic_cast<CFFBKMObject*>(GetChild(i));
        if (bookmark && bookmark->m_feedUrl == feedUrl)
            return bookmark;
    }
    return nullptr;
}

CCollectionObject* CCollectionObject::FindParentOfId(const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    if (indexOfId(id) >= 0)
        return this;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (auto* folder = dynamic_cast<CCollectionObject*>(GetChild(i))) {
            if (CCollectionObject* found = folder->FindParentOfId(id))
                return found;
        }
    }
    return nullptr;
}

CCollectionObject* CCollectionObject::FindFolderByPath(const QString& path)
{
    qsizetype start = 0;
    while (start < path.size() && path[start] == u'\\')
        ++start;
    if (start >= path.size())
        return nullptr;
    const qsizetype slash = path.indexOf(u'\\', start);
    const QString head = path.mid(start, slash < 0 ? -1 : slash - start);
    const QString rest = slash < 0 ? QString() : path.mid(slash + 1);
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* folder = dynamic_cast<CCollectionObject*>(GetChild(i));
        if (!folder || folder->GetName() != head)
            continue;
        return rest.isEmpty() ? folder : folder->FindFolderByPath(rest);
    }
    return nullptr;
}

void CCollectionObject::SetPath(const QString& parentPath, bool topLevel)
{
    if (topLevel) {
        m_path = u'\\' + parentPath;
    } else if (!m_name.isEmpty()) {
        const QString name = withoutBackslashes(GetName());
        m_path = parentPath == u"\\"_qs ? u'\\' + name : parentPath + u'\\' + name;
    } else {
        m_path = parentPath;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        if (auto* folder = dynamic_cast<CCollectionObject*>(GetChild(i)))
            folder->SetPath(m_path, false);
    }
}

int CCollectionObject::AddBookmark(const QString& title, const QString& url)
{
    if (url.isEmpty() || syncmodel::failed(EnsureChildren()))
        return -1;
    auto bookmark = std::make_unique<CFFBKMObject>();
    bookmark->m_url = HeldUrl(url);
    bookmark->m_title = HeldText(title.isEmpty() ? url : title);
    bookmark->SetId(NewId());
    bookmark->SetAddDate(QDateTime::currentDateTime());
    return m_children->Add(std::move(bookmark));
}

int CCollectionObject::FindOrAddFolder(const QString& name)
{
    if (name.isEmpty() || syncmodel::failed(EnsureChildren()))
        return -1;
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* folder = dynamic_cast<CCollectionObject*>(GetChild(i));
        if (folder && folder->GetName() == name)
            return i;
    }
    return AddFolder(name);
}

int CCollectionObject::AddFolder(const QString& name)
{
    if (name.isEmpty() || syncmodel::failed(EnsureChildren()))
        return -1;
    auto folder = std::make_unique<CCollectionObject>();
    folder->m_name = HeldText(name);
    folder->m_path = m_path == u"\\"_qs ? u'\\' + name : m_path + u'\\' + name;
    folder->SetId(NewId());
    return m_children->Add(std::move(folder));
}

HRESULT CCollectionObject::MoveChild(const QString& id, CCollectionObject* target)
{
    if (!target || !m_children || id.isEmpty())
        return E_FAIL;
    const int index = indexOfId(id);
    if (index < 0 || syncmodel::failed(target->EnsureChildren()))
        return E_FAIL;
    std::unique_ptr<CBookmarkElement> entry = TakeChild(index);
    auto* folder = dynamic_cast<CCollectionObject*>(entry.get());
    target->AppendChild(std::move(entry));
    if (folder)
        folder->SetPath(target->m_path, false);
    return S_OK;
}

HRESULT CCollectionObject::RemoveById(const QString& id)
{
    if (id.isEmpty())
        return syncmodel::S_FALSE;
    const int index = indexOfId(id);
    if (index >= 0) {
        m_children->RemoveAt(index);
        return S_OK;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* folder = dynamic_cast<CCollectionObject*>(GetChild(i));
        if (folder && folder->RemoveById(id) == S_OK)
            return S_OK;
    }
    return syncmodel::S_FALSE;
}

std::unique_ptr<CBookmarkElement> CCollectionObject::TakeChild(int index)
{
    if (!m_children)
        return nullptr;
    std::unique_ptr<syncmodel::CXMLObject> child = m_children->TakeAt(index);
    return std::unique_ptr<CBookmarkElement>(static_cast<CBookmarkElement*>(child.release()));
}

void CCollectionObject::AppendChild(std::unique_ptr<CBookmarkElement> child)
{
    EnsureChildren();
    m_children->Add(std::move(child));
}

} // namespace bookmarks
