#pragma once

#include "syncmodel/results.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QByteArray>
#include <QString>

namespace bookmarks {

class CCollectionObject;
using syncmodel::HRESULT;

/// What reading a bookmark file gave besides its elements.
struct BookmarkFileRead
{
    bool hadBytes = false;
    int folderLists = 0;
    int droppedLists = 0;

    /// A file with bytes that gave no folder list, or lost one to a malformed entry, cannot be
    /// synchronised: reading it as it stands would report its bookmarks as deleted.
    bool usable() const { return !hadBytes || (folderLists > 0 && droppedLists == 0); }
};

/// Parses the bytes of a whole file into `list` (which the caller owns), also a file whose
/// lists hold folders but no bookmark.
KAVREL_EXPORT BookmarkFileRead ParseBookmarkBytes(const QByteArray& bytes,
                                                  syncmodel::CXMLObjectArray& list);
/// Reads and parses the file: 0, or E_HANDLE when it cannot be opened.
KAVREL_EXPORT HRESULT ReadBookmarkFile(const QString& path, syncmodel::CXMLObjectArray& list,
                                       BookmarkFileRead* outcome);

/// Every top-level element rendered in order: 0, or E_FAIL (and no bytes) when one does not
/// render.
KAVREL_EXPORT HRESULT RenderBookmarkFile(const syncmodel::CXMLObjectArray& list, QByteArray& out);
/// Replaces the file with the rendered list at once: 0, or E_FAIL with the old file kept.
KAVREL_EXPORT HRESULT SaveBookmarkFile(const QString& path, const syncmodel::CXMLObjectArray& list);

/// The first top-level folder list, or null.
KAVREL_EXPORT CCollectionObject* FirstFolderList(const syncmodel::CXMLObjectArray& list);

} // namespace bookmarks
