#pragma once

#include "bookmarks/file/bookmarkelement.h"

#include <memory>

namespace bookmarks {

class CFFBKMObject;

/// A folder of the bookmark file, also the file's top-level list "<DL>": its heading, and its
/// entries in file order (bookmarks, folders and separators). A path names a folder by the
/// names from the top-level list down, each after a backslash; the top-level list's is "\".
/// Searches compare ids and unescaped names exactly and never change the tree.
class KAVREL_EXPORT CCollectionObject : public CBookmarkElement
{
public:
    CCollectionObject();
    ~CCollectionObject() override;

    /// Reads the list of the tags [first, last], a "<DL>" and its "</DL>": 1, or E_FAIL when the
    /// range is no list or one of its bookmarks or folders is malformed.
    HRESULT Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source, int first,
                  int last) override;
    HRESULT WriteHtml(CByteStream* out, int mode) override;

    /// The name with its entity references replaced.
    QString GetName() const { return PlainText(m_name); }
    void SetId(const QString& id);
    static QString NewId();

    /// 1 when the entries existed, 0 when the list was made.
    HRESULT EnsureChildren();
    int GetChildCount() const;
    CBookmarkElement* GetChild(int index) const;
    syncmodel::CXMLObjectArray* Children() const { return m_children.get(); }

    CBookmarkElement* FindChildById(const QString& id) const;
    CFFBKMObject* FindChildByFeedUrl(const QString& ignored, const QString& feedUrl) const;
    /// This folder or one below it that directly holds an entry with the id.
    CCollectionObject* FindParentOfId(const QString& id);
    /// The folder below this one that the path names; only the first folder of each name is
    /// followed.
    CCollectionObject* FindFolderByPath(const QString& path);
    void SetPath(const QString& parentPath, bool topLevel);

    /// The index of a new bookmark with that title (the url when empty) and url, or −1. Both
    /// are texts from outside the file.
    int AddBookmark(const QString& title, const QString& url);
    /// The index of the direct sub-folder of that plain name, made when missing, or −1.
    int FindOrAddFolder(const QString& name);
    /// The index of a new direct sub-folder of that plain name, made beside any of that name
    /// already there, or −1.
    int AddFolder(const QString& name);
    /// Moves the direct entry with the id to the end of `target`: 0, or E_FAIL.
    HRESULT MoveChild(const QString& id, CCollectionObject* target);
    /// Removes the first entry with the id, directly here or below: 0, or 1 when none.
    HRESULT RemoveById(const QString& id);

    /// The entry of that index handed over, the gap closed.
    std::unique_ptr<CBookmarkElement> TakeChild(int index);
    void AppendChild(std::unique_ptr<CBookmarkElement> child);

    /// Held as the file holds it.
    QString m_name;
    QString m_id;
    QString m_description;
    QString m_path;
    std::int32_t m_added = 0;
    std::int32_t m_modified = 0;
    bool m_toolbarFolder = false;
    /// Set by the engine on folders that hold feeds; never read from nor written to the file.
    bool m_feedFolder = false;

private:
    HRESULT parseBookmark(syncmodel::CTagPtrArray& tags, syncmodel::CStreamHandler& source,
                          int& index, int last);
    HRESULT parseFolder(syncmodel::CTagPtrArray& tags, syncmodel::CStreamHandler& source,
                        int& index, int last);
    void takeHeadingAttributes(const QStringList& words);
    int indexOfId(const QString& id) const;

    std::unique_ptr<syncmodel::CXMLObjectArray> m_children;
};

/// The id of a bookmark or a folder; empty for any other element.
QString IdOfElement(const syncmodel::CXMLObject* element);

} // namespace bookmarks
