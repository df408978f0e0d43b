#pragma once

#include "corbane/filedialogs/tree/backgroundwork.h"
#include "corbane/filedialogs/tree/exploration.h"
#include "corbane/filedialogs/tree/filefolderitem.h"
#include "corbane/filedialogs/tree/iconloader.h"
#include "platform/export.h"

#include <QAbstractItemModel>

/// The tree of places, folders and files behind a file dialog; its roles are CFileFolderItem's.
/// This class shows the PC; a subclass can add further top-level rows.
///
/// Folders are listed in the background, and their rows arrive later. An operation that must
/// answer runs in the background too and hands its answer to a completion, on the GUI thread;
/// `isOperating` is true meanwhile, and a dialog takes no input then, so that the tree changes in
/// no other way. A completion is never called after `cancelOperations`.
class KAVREL_EXPORT CFileFolderModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// With `foldersOnly` there is one column, and the PC's files are left out.
    CFileFolderModel(QObject* parent, bool foldersOnly, bool showPC = true);

    /// Null for an invalid index.
    static CFileFolderItem* itemOf(const QModelIndex& index);
    corbane::BackgroundWork& work() { return m_work; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Starts a rename in the background, unless the name is empty or unchanged; `itemRenamed`
    /// tells the outcome. Answers whether it has started one.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Builds the top level and the way down to `initialPath`; `initialPathIndex` answers.
    void startExplore(const QString& initialPath);
    /// Drops all that runs in the background, without waiting for it.
    void cancelThreads();
    /// Starts to list the folder unless that has been done. With `extractIcons`, the files that a
    /// view shows from now on get their own pictures.
    void exploreIndex(const QModelIndex& index, bool extractIcons);
    /// Whether the folder's last listing failed, so that it shows no rows, although it may have
    /// some. Showing it with `exploreIndex` tries again.
    bool isUnreadable(const QModelIndex& folder) const;
    /// Runs `then` once the folder's rows are there, as part of an operation: at once if they are.
    /// Dropped when the listing is cancelled.
    void whenListed(const QModelIndex& folder, std::function<void()> then);

    using IndexDone = std::function<void(const QModelIndex& index)>;
    /// Lists the folder anew or, if it is gone, its nearest ancestor that is not; `done` gets
    /// which. For the invalid index it only cancels the search for top-level rows.
    virtual void refresh(const QModelIndex& index, bool extractIcons, IndexDone done);

    static bool isAbsolutePath(const QString& path);
    /// Tells the deepest item on a path, and the names that were not found.
    using PathDone = std::function<void(const QModelIndex& found, const QStringList& rest)>;
    /// Follows an absolute path, listing the folders on the way.
    void findPath(const QString& path, PathDone done);
    void findRelativePath(const QString& text, const QModelIndex& from, PathDone done);
    /// Among the rows of a listed folder, invalid before the listing: prefers the exact name to one
    /// in another case. Finds hidden entries too, which then show.
    QModelIndex findChild(const QModelIndex& parent, const QString& name);
    /// Tells the invalid index when `index` is no shortcut or its target is missing.
    void findShortcutTarget(const QModelIndex& index, IndexDone done);

    QString itemName(const QModelIndex& index) const;
    /// Of the files among `indexes`.
    QStringList fileNamesOrPaths(const QModelIndexList& indexes, bool fullPath) const;
    bool isPCIndex(const QModelIndex& index) const;
    bool isAncestorOrSelf(const QModelIndex& ancestor, const QModelIndex& index) const;

    /// Makes a sub-folder with a free default name; `done` gets it, or the invalid index.
    void createFolder(const QModelIndex& parent, IndexDone done);
    /// Asks the phone or the disk whether the items are still there; `done` gets an answer for
    /// each.
    void checkExists(const QList<QPersistentModelIndex>& indexes,
                     std::function<void(const QList<bool>& exist)> done);
    /// Tells whether all went, and otherwise which item could not be deleted; that index may have
    /// become invalid meanwhile.
    using DeletionDone = std::function<void(bool deleted, const QModelIndex& failed)>;
    /// Deletes in the background, in order, and stops at the first failure. What is already gone
    /// counts as deleted.
    void deleteItems(const QList<QPersistentModelIndex>& indexes, bool toRecycleBin,
                     DeletionDone done);
    void deleteItem(const QModelIndex& index, bool toRecycleBin, std::function<void(bool)> done);

    /// Whether an operation runs that the user waits for, such as a deletion. A listing counts only
    /// while an operation waits for it; otherwise the user may look elsewhere meanwhile.
    bool isOperating() const
    {
        return !m_operations.isEmpty() || !m_listingWaiters.isEmpty() || !m_placeWaiters.isEmpty();
    }
    /// Drops the operations under way, whose completions are then never called.
    void cancelOperations();
    /// Takes the row out; the file stays.
    void removeItem(const QModelIndex& index);
    /// Makes the folder, or with the invalid index the whole tree, unexplored.
    void clearChildren(const QModelIndex& index);

    /// For folders on a phone. `done` gets the contents, or nothing on failure. Cancelling ends
    /// the transfer on the phone too; a file that is written appears only whole.
    void readFile(const QModelIndex& folder, const QString& name,
                  std::function<void(std::optional<QByteArray>)> done);
    void writeFile(const QModelIndex& folder, const QString& name, const QByteArray& data,
                   std::function<void(bool)> done);
    /// Whether the place that holds `folder` is still there. A folder whose phone has left cannot
    /// be read, but it is gone rather than unreadable. The invalid index has gone.
    bool isReachable(const QModelIndex& folder) const;

signals:
    /// These two alternate.
    void beginTimeConsumingOperation();
    void endTimeConsumingOperation();
    void itemRenamed(bool bSucceeded, bool bFile);
    void operatingChanged(bool bOperating);
    /// The deepest item on the initial path; invalid for the top level.
    void initialPathIndex(const QModelIndex& index);
    /// A listing has failed.
    void folderUnreadable(const QModelIndex& folder);
    void phoneConnected();
    void phoneDisconnected();

protected:
    using Explorer = std::function<corbane::Exploration(std::stop_token)>;

    /// Calls `runExplorer` for each source of top-level rows.
    virtual void startExplorers(const QString& initialPath);
    /// The explorer that `leads` decides the initial index.
    void runExplorer(Explorer explorer, bool leads);
    /// Whether a top-level row that an explorer has found is to be shown.
    virtual bool acceptsPlace(const CFileFolderItem& place) const;
    /// What isReachable answers for a valid folder.
    virtual bool isPlaceThere(const QModelIndex& folder) const;

    /// The name to try for a new folder; `number` counts from 1.
    virtual QString newFolderName(int number) const;
    /// The name that the editor's text stands for: the text without surrounding blanks.
    virtual QString editedName(const QString& text) const;

    bool foldersOnly() const { return m_foldersOnly; }
    bool showsPC() const { return m_showPC; }
    QModelIndex appendItem(const QModelIndex& parent, CFileFolderItem::Pointer item);

private:
    using Job = corbane::BackgroundWork::Job;

    /// Runs `work(std::stop_token)` as an operation; `done` gets its result unless it is cancelled.
    template<typename Work, typename Done>
    void runOperation(Work work, Done done);
    void removeDeleted(const QModelIndex& index);
    void finishRename(const QModelIndex& index, const QString& name, bool renamed);
    void relist(const QModelIndex& folder, bool extractIcons);
    void afterFailedDeletion(const QModelIndex& index, bool toRecycleBin);

    CFileFolderItem* itemOrRoot(const QModelIndex& index) const;
    QModelIndex indexOf(const CFileFolderItem* item) const;
    void folderChanged(const QModelIndex& folder);
    void updateBusyState();

    void onExplored(corbane::Exploration found, bool leads);
    void cancelExplorers();
    Job startListing(const QModelIndex& folder);
    void onListed(const QModelIndex& folder, CFileFolderItem::Listing children);
    /// Of the item and of all below it.
    void cancelListings(const CFileFolderItem* item);
    void walkPath(const QPersistentModelIndex& from, QStringList parts, PathDone done);
    /// Tells the top-level row with that name, waiting for the explorers that still run; invalid
    /// when none of them has found it.
    void findPlace(const QString& name, IndexDone done);
    bool isExploringPlaces() const;

    const bool m_foldersOnly;
    const bool m_showPC;
    corbane::BackgroundWork m_work;
    const CFileFolderItem::Pointer m_pRootItem;
    mutable corbane::IconLoader m_iconLoader{*this};
    bool m_extractIcons = false;

    QList<Job> m_explorers;
    QList<Job> m_operations;
    QHash<const CFileFolderItem*, Job> m_listings;
    QHash<const CFileFolderItem*, QList<std::function<void()>>> m_listingWaiters;
    /// What looks for a place that has not come yet.
    QList<std::function<void()>> m_placeWaiters;
    // What the user is waiting for.
    Job m_leadingExplorer = 0;
    Job m_shownListing = 0;
    bool m_busy = false;
    bool m_operating = false;
};

template<typename Work, typename Done>
void CFileFolderModel::runOperation(Work work, Done done)
{
    // A result is always delivered later, from the event loop, so the job is known by then.
    const auto job = std::make_shared<Job>();
    *job = m_work.start(std::move(work), [this, job, done = std::move(done)](auto result) {
        m_operations.removeOne(*job);
        updateBusyState();
        done(std::move(result));
    });
    m_operations.append(*job);
    updateBusyState();
}
