#pragma once

// The browser's bookmark file as the engine reads and writes it: the file's elements, the sync
// root inside its first folder list, and the toolbar folder that holds the live bookmarks.

#include "sync/engines/bookmarks/engine/storeanswer.h"

#include "bookmarks/file/bookmarkindex.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/results.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include <QString>

#include <cstdint>
#include <set>

namespace syncmodel {
class CvStream;
}

namespace bookmarks {
class CCollectionObject;
class CFFBKMObject;
} // namespace bookmarks

namespace pindle {

class CEngineLog;

/// The settings that the file store works with.
struct Firefox2Options
{
    QString syncRootName;
    QString feedFolderName;
    bool feeds = false;
    bool toolbar = false;
    bool toolbarMovePending = false;
    /// Writes are refused with a warning when the browser runs at `Open`.
    bool warnWhenRunning = false;
};

class CFirefox2Store
{
public:
    CFirefox2Store();
    ~CFirefox2Store();

    /// Forgets the file. The elements of an earlier open are deleted.
    void Reset();

    /// Finds, reads and prepares the file: 0; E_FAIL without a profile or for a file whose
    /// folder lists could not all be read; E_HANDLE when the file is missing or cannot be opened.
    syncmodel::HRESULT Open(const Firefox2Options& options, CEngineLog& log);
    /// The records of the sync root and of the toolbar folder: 0, or E_FAIL without a sync root,
    /// since an empty read would count every bookmark of the other side as deleted.
    syncmodel::HRESULT Read(syncmodel::CvStream& stream, int nestLevel, CEngineLog& log);
    StoreAnswer Write(const bookmarks::IncomingRecord& record, std::int16_t action,
                      CEngineLog& log);

    const QString& path() const { return m_path; }

private:
    struct Applied;

    void chooseSyncRoot(bookmarks::CCollectionObject& top);
    syncmodel::HRESULT save();
    void ReadFirefoxFolder(syncmodel::CvStream& stream, bookmarks::CCollectionObject& folder,
                           int depth, bool feedMode);
    void addEntry(const bookmarks::IncomingRecord& record, Applied& applied);
    void changeEntry(const bookmarks::IncomingRecord& record, Applied& applied);
    bookmarks::CCollectionObject* holderOf(const QString& uid, const QString& type);
    bookmarks::CCollectionObject* baseOf(const QString& type);
    /// The folder of the path below `base`, made with the feed mark of the folder above where
    /// missing.
    bookmarks::CCollectionObject* FindOrCreateFolderPath(bookmarks::CCollectionObject* base,
                                                         const QString& path);
    /// A new folder in `parent`, beside any of that name.
    bookmarks::CCollectionObject* addFolder(bookmarks::CCollectionObject& parent,
                                            const QString& name);
    /// A folder of that name directly in `parent` that the engine has had no record of since the
    /// open, such as one that a path made for an earlier record; none when there is none.
    bookmarks::CCollectionObject* unknownFolderNamed(bookmarks::CCollectionObject& parent,
                                                     const QString& name);
    StoreAnswer answerOf(const Applied& applied, const QString& type);
    syncmodel::HRESULT remove(const QString& uid);
    /// The folder and every folder below it leave the known ones before they are deleted, so
    /// that a folder made later where one of them lay is not taken for it.
    void forgetKnownFolders(const bookmarks::CCollectionObject& folder);

    Firefox2Options m_options;
    QString m_path;
    syncmodel::CXMLObjectArray m_elements;
    /// Every entry of the first folder list, so that a record finds its place without a walk.
    bookmarks::CBookmarkIndex m_index;
    bookmarks::CCollectionObject* m_syncRoot = nullptr;
    bookmarks::CCollectionObject* m_toolbar = nullptr;
    /// Folders whose records the engine has had since the open: those that it read and those
    /// that answered its insertions. Each stands for an item of its own there, so an insertion
    /// of a folder never takes one of them.
    std::set<const bookmarks::CCollectionObject*> m_knownFolders;
    bool m_running = false;
    bool m_runningWarning = false;
};

/// The merge of an old feed folder into the toolbar folder: folders by name, live bookmarks by
/// feed url; other entries stay where they are. 1 when there was nothing to merge, else 0.
int MergeFeedFolder(bookmarks::CCollectionObject& from, bookmarks::CCollectionObject& into);

} // namespace pindle
