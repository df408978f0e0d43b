#pragma once

// The extension's one component: it serves the bookmark engine of the same user through the
// hidden window, the mailbox and posted messages, and while an engine is connected holds the
// browser's bookmark services. Everything runs on the browser's main thread.

#include "sync/engines/bookmarks/extension/export/browserstrings.h"

#include "bookmarks/exchange/mailbox.h"

#include "platform/messages/windowhandle.h"
#include "platform/namedlock.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace syncmodel {
class CvStream;
}

namespace pindleext {

class CHiddenWindow;
struct FolderWalkServices;

inline constexpr browserhost::nsID kPindleSyncClassId = {
    0x460965D2, 0x29DE, 0x4EF0, {0x88, 0xA7, 0x75, 0x44, 0x94, 0x33, 0x42, 0xE1}};
inline constexpr browserhost::nsID kPindleSyncInterfaceId = {
    0xDE6F5907, 0xB4E9, 0x48D7, {0xA7, 0x7D, 0xE8, 0x9C, 0xD8, 0x08, 0xB2, 0x1E}};
inline constexpr const char* kPindleSyncContract = "@kavrel.example/pindlesync;1";

class IPindleSync : public browserhost::nsISupports
{
};

class CPindleSync final : public IPindleSync, public browserhost::nsIObserver
{
public:
    CPindleSync();

    browserhost::nsresult QueryInterface(const browserhost::nsID& iid, void** result) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    browserhost::nsresult Observe(browserhost::nsISupports* subject, const char* topic,
                                  const char16_t* data) override;

    /// 0 when this copy serves, 1 when another one does, E_FAIL without a window.
    std::int32_t InitComponent();

    // The window's requests.
    std::int32_t OnControl(std::uint64_t subcode, std::int64_t value);
    std::int32_t OnRead(std::uint64_t subcode, std::int64_t value);
    std::int32_t OnWrite(std::uint64_t subcode, std::int64_t value);

    /// The partner is told of a long export at most once a minute.
    void KeepAlive();

private:
    ~CPindleSync();

    std::int32_t connect(std::uint32_t* failure);
    std::int32_t disconnect();
    std::int32_t sendNextChunk(QByteArray& output);
    void post(std::uint32_t message, std::uint64_t subcode, std::int64_t value) const;

    // The export, and the single entry of an item.
    std::int32_t exportBookmarks();
    std::int32_t exportFeeds();
    FolderWalkServices walkServices();
    /// Walks the container into the output, which a failed walk leaves as it was.
    std::int32_t walkInto(browserhost::IContainerNode* container, bool feedMode, int depth,
                          QByteArray& output);
    std::int32_t writeItemEntry(std::int64_t item, const QString& type,
                                syncmodel::CvStream& stream);
    std::int32_t queryFolder(std::int64_t folder, BrowserPtr<browserhost::IContainerNode>& root);

    // The application of a record.
    std::int32_t applyRecord(std::int16_t action);
    std::int64_t parentFromPath(const QString& path, bool create, bool feedMode);
    std::int32_t resolveFolderPath(std::int64_t start, const QString& path, std::int64_t* folder);
    std::int64_t folderOfTextId(const QString& textId);
    std::int64_t itemOfTextId(const QString& textId);
    QString textIdOf(std::int64_t item);
    QString titleOf(std::int64_t item);
    bool addressOf(const QString& text, BrowserPtr<browserhost::IAddress>& address);
    /// Calls `visit` with each folder directly in `parent`, in their order.
    void forEachChildFolder(std::int64_t parent, const std::function<void(std::int64_t)>& visit);
    void fillFolderCache(std::int64_t start, std::int64_t folder, const QString& key);
    /// Whether the item is a folder of that title directly in `parent`.
    bool isFolderIn(std::int64_t folder, std::int64_t parent, const QString& name);
    /// The sub-folder of `parent` with that title, 0 when it has none.
    std::int64_t childFolderNamed(std::int64_t parent, const QString& name);
    /// Fills the cache below `start` once for each connection.
    void cacheFoldersBelow(std::int64_t start);
    /// The folder that the key of `start` names below `current`, found by the cache where it
    /// still holds and in the folder where it may not; 0 when there is none.
    std::int64_t findFolder(std::int64_t start, std::int64_t current, const QString& key,
                            const QString& name);
    /// A folder of that title in `parent` that the engine has not had a record of in this
    /// connection, such as one that a path made for an earlier record; 0 when there is none.
    std::int64_t unknownFolderNamed(std::int64_t parent, const QString& name);

    struct Record;
    std::int32_t applyBookmark(const Record& record, std::int16_t action,
                               syncmodel::CvStream& answer);
    std::int32_t applyFeed(const Record& record, std::int16_t action, syncmodel::CvStream& answer);
    std::int32_t applyFolder(const Record& record, std::int16_t action, bool feedMode,
                             syncmodel::CvStream& answer);
    std::int32_t removeItem(const QString& uid);
    std::int64_t targetParent(const Record& record, bool feedMode);
    /// The folder that the item was moved into, 0 when it stayed.
    std::int64_t moveToTarget(std::int64_t item, const Record& record, bool feedMode);
    /// A record removes, renames or moves the folder: the cache's keys of its sub-folders, and of
    /// those of the folder that holds it, may no longer hold.
    void folderChanged(std::int64_t folder);

    std::uint32_t m_references = 0;
    bool m_connected = false;
    std::unique_ptr<bookmarks::exchange::CMailbox> m_mailbox;
    QString m_bookmarkRootId;
    QString m_feedFolder;
    QString m_feedRootId;
    std::int16_t m_depth = -1;
    platform::NamedLock m_serverLock;
    bool m_serving = false;
    std::unique_ptr<CHiddenWindow> m_window;
    QByteArray m_bookmarkOutput;
    QByteArray m_feedOutput;
    std::uint32_t m_lastKeepAlive = 0;
    BrowserPtr<browserhost::IAddressService> m_addresses;
    BrowserPtr<browserhost::IHistoryService> m_history;
    BrowserPtr<browserhost::IBookmarksService> m_bookmarks;
    BrowserPtr<browserhost::ILiveBookmarkService> m_liveBookmarks;
    /// Folder ids by start folder and path key ("Work\Projects\").
    std::map<std::pair<std::int64_t, QString>, std::int64_t> m_folderCache;
    std::set<std::int64_t> m_cachedStarts;
    /// Folders whose sub-folders records changed since the cache was filled.
    std::set<std::int64_t> m_changedFolders;
    /// Folders whose records the engine has had in this connection: those that its reads
    /// exported and those that answered its insertions. Each stands for an item of its own
    /// there, so an insertion of a folder never takes one of them.
    std::set<std::int64_t> m_knownFolders;
};

/// Builds the component for the browser: no outer object, the interface asked for.
browserhost::nsresult ConstructPindleSync(browserhost::nsISupports* outer,
                                          const browserhost::nsID& iid, void** result);

} // namespace pindleext
