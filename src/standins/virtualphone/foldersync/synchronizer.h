#pragma once

#include "virtualphone/foldersync/entrychain.h"
#include "virtualphone/foldersync/plan.h"
#include "virtualphone/foldersync/session.h"

#include "platform/disksync.h"

namespace virtualphone::foldersync {

/// One run of FolderSyncSynchronize, on the calling thread.
class Synchronizer
{
public:
    /// One item must name a PC folder and the other a phone's; either may be the source.
    Synchronizer(FolderSyncSession& session, FolderSyncItem& source, FolderSyncItem& target,
                 bool twoWay);

    phone::Code run(phone::FolderSyncStatistics& statistics);

private:
    enum class Where { Source, Target };

    phone::Code synchronize();
    phone::Code readBoth();
    /// The pair of a listed entry's path, made when the entry is the first of it.
    PathPair& pairOf(const SideEntry& entry);
    phone::Code carryOut(const std::vector<Action>& actions);
    phone::Code carryOut(const Action& action, const PathPair& pair);
    phone::Code copy(const QString& key, const PathPair& pair, Where to, bool isNew);
    phone::Code make(const QString& key, const PathPair& pair, Where on);
    phone::Code remove(const QString& key, const PathPair& pair, Where on);
    phone::Code keepBoth(const QString& key, const PathPair& pair);
    /// What the copy is on the disk.
    phone::Result<Seen> copyFile(const QStringList& fromParts, const QStringList& toParts,
                                 const SideEntry& entry, Where to);
    /// Both folders are about to change.
    void changing();
    /// What the run wrote, on both sides, reaches the disk before the state that counts it.
    bool putOnDisk();

    FolderSyncItem& item(Where where) const;
    const FolderSide& side(Where where) const { return item(where).side(); }
    /// The names of a path on one side: its own where it has them, else the other side's.
    QStringList namesOn(Where where, const QString& key) const;
    QString freeName(const QString& key, const QStringList& parts) const;

    phone::Code announce(std::uint32_t operation, std::uint32_t progress,
                         const phone::FolderSyncChange* change);
    phone::Code announceChange(std::uint32_t operation, Where where, bool isFolder,
                               const SideEntry& entry);
    void announceFailure(const SideEntry& entry);
    phone::Code endItem(phone::Code code, const SideEntry& entry);

    Judge judge();
    bool isFiltered(const SideEntry& entry);
    std::int32_t resolve(const SideEntry& source, const SideEntry& target);
    bool sameContent(const SideEntry& source, const SideEntry& target) const;
    bool keptByListener(const QString& key, const SideEntry& entry, Where on);

    /// A copy to `to`, as its source was listed and as the copy was written.
    void recordCopy(const QString& key, Where to, const Seen& from, const Seen& written,
                    bool isFolder = false);
    /// A folder made `on` one side at `parts`, as the other side listed it.
    void recordMade(const QString& key, const PathPair& pair, Where on, const QStringList& parts);
    /// As both sides listed it.
    void recordListed(const QString& key, const PathPair& pair);
    void carryOver(const QString& key);
    /// The record of `key` in the state after the run, taken out of the state before it.
    void keep(const QString& key, PairRecord record);
    phone::Code saveState();
    void count(const Action& action);

    FolderSyncSession& m_session;
    FolderSyncItem& m_source;
    FolderSyncItem& m_target;
    const bool m_twoWay;
    const bool m_sourceIsPc;
    const QString m_stateFile;

    /// What the last run left that this one has not yet kept.
    PairState m_before;
    PairState m_after;
    /// Whether m_after differs from the state before in a record kept.
    bool m_stateChanged = false;
    PathPairs m_pairs;
    /// The records that the filters are shown, entry after entry.
    EntryChain m_filterChain;
    phone::FolderSyncStatistics m_statistics;
    std::uint32_t m_progress = 0;
    phone::Code m_firstItemFailure = phone::SARV_OK;
    /// The file systems written to, flushed once at the end rather than each file as it is made.
    platform::FileSystemFlushes m_flushes;
    /// What a copy reads at a time.
    std::vector<char> m_chunk;
    bool m_changed = false;
};

} // namespace virtualphone::foldersync
