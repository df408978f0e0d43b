#include "bookmarks/file/bookmarkfile.h"

#include "bookmarks/file/collectionobject.h"
#include "bookmarks/file/ffbkmparser.h"

#include "syncmodel/xml/streamhandler.h"

#include "platform/atomicfile.h"

#include <QFile>

namespace bookmarks {

BookmarkFileRead ParseBookmarkBytes(const QByteArray& bytes, syncmodel::CXMLObjectArray& list)
{
    BookmarkFileRead outcome;
    outcome.hadBytes = !bytes.isEmpty();
    if (!outcome.hadBytes)
        return outcome;
    syncmodel::CStreamHandler source(syncmodel::CByteStream{bytes});
    CFFBKMParser parser(&source);
    parser.SetWbxml(false);
    parser.SetObjectList(&list);
    const int before = list.GetSize();
    parser.ParseStream(true, false, false);
    if (!parser.Built()) {
        // Without any bookmark the scan builds nothing; the folders of the file still count.
        parser.GetTokens().PairTags({}, false);
        parser.BuildObjects();
    }
    for (int i = before; i < list.GetSize(); ++i) {
        if (dynamic_cast<CCollectionObject*>(list.GetAt(i)))
            ++outcome.folderLists;
    }
    outcome.droppedLists = parser.DroppedLists();
    return outcome;
}

HRESULT ReadBookmarkFile(const QString& path, syncmodel::CXMLObjectArray& list,
                         BookmarkFileRead* outcome)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return syncmodel::E_HANDLE;
    const BookmarkFileRead read = ParseBookmarkBytes(file.readAll(), list);
    if (outcome)
        *outcome = read;
    return syncmodel::S_OK;
}

HRESULT RenderBookmarkFile(const syncmodel::CXMLObjectArray& list, QByteArray& out)
{
    out.clear();
    QByteArray bytes;
    for (const auto& object : list) {
        auto* element = static_cast<CBookmarkElement*>(object.get());
        const int length = element->Render(kHtmlMode, nullptr, 0);
        if (length < 0)
            return syncmodel::E_FAIL;
        syncmodel::CByteStream rendered;
        if (element->GetOutput(rendered) == syncmodel::S_OK)
            bytes.append(rendered.bytes());
    }
    out = std::move(bytes);
    return syncmodel::S_OK;
}

HRESULT SaveBookmarkFile(const QString& path, const syncmodel::CXMLObjectArray& list)
{
    QByteArray bytes;
    if (RenderBookmarkFile(list, bytes) != syncmodel::S_OK)
        return syncmodel::E_FAIL;
    return platform::replaceFile(path, bytes) ? syncmodel::S_OK : syncmodel::E_FAIL;
}

CCollectionObject* FirstFolderList(const syncmodel::CXMLObjectArray& list)
{
    for (const auto& object : list) {
        if (auto* folder = dynamic_cast<CCollectionObject*>(object.get()))
            return folder;
    }
    return nullptr;
}

} // namespace bookmarks
