#pragma once

#include "virtualphone/foldersync/entrychain.h"
#include "virtualphone/foldersync/plan.h"
#include "virtualphone/foldersync/session.h"

#include "platform/disksync.h"

#include <unordered_map>
#include <unordered_set>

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
    phone::Code synchronize();
    phone::Code readBoth();
    /// The records of the last run, put into the pairs of their paths.
    phone::Code readState(bool firstRun);
    void takeRecord(QStringView key, const PairRecord& record, bool firstRun);
    phone::Code carryOut(const std::vector<Action>& actions);
    phone::Code carryOut(const Action& action);
    /// The same; a pair at which the run ends keeps the record that it had.
    phone::Code carryOutOrCarryOver(const Action& action);
    phone::Code copy(PairIndex pair, Where to, bool isNew);
    phone::Code make(PairIndex pair, Where on);
    phone::Code remove(PairIndex pair, Where on);
    phone::Code keepBoth(PairIndex pair);
    /// A copy as the disk keeps it, with the mark of what it holds.
    struct Copied
    {
        Seen seen;
        ContentMark content = kUnknownContent;
    };
    /// What the copy is on the disk.
    phone::Result<Copied> copyFile(const QStringList& fromParts, const QStringList& toParts,
                                   const SideEntry& entry, Where to);
    /// Both folders are about to change.
    void changing();
    /// What the run wrote, on both sides, reaches the disk before the state that counts it.
    bool putOnDisk();
    /// What was made, renamed and removed on one side so far is on the disk, now.
    bool putNamesOnDisk(Where where) const;
    /// Notes the file systems of the names that one side made, renamed and removed so far.
    bool noteNames(Where where, platform::FileSystemFlushes& flushes) const;

    FolderSyncItem& item(Where where) const;
    const FolderSide& side(Where where) const { return item(where).side(); }
    /// The names of a path on one side: its own where it has them, else the other side's.
    QStringList namesOn(Where where, PairIndex pair) const;
    QString freeName(PairIndex pair, const QString& name) const;

    phone::Code announce(std::uint32_t operation, std::uint32_t progress,
                         const phone::FolderSyncChange* change);
    phone::Code announceChange(std::uint32_t operation, Where where, bool isFolder,
                               const SideEntry& entry);
    void announceFailure(const SideEntry& entry);
    /// What a failed item makes of the run; `pair` keeps what the last run knew of it.
    phone::Code endItem(phone::Code code, PairIndex pair, const SideEntry& entry);

    Judge judge();
    bool isFiltered(PairIndex pair, Where where);
    std::int32_t resolve(PairIndex pair);
    bool sameContent(PairIndex pair);
    bool hasChanged(PairIndex pair, Where where);
    /// The mark of what a side's file holds now; nothing when it cannot be read.
    std::optional<ContentMark> contentOf(PairIndex pair, Where where) const;
    /// Every pre-delete listener is asked about all that the run deletes before anything is
    /// deleted, so that what they do for it (a backup) can reach the disk in one flush, not in one
    /// for each file.
    void askBeforeDeleting(const std::vector<Action>& actions);
    bool keptByListener(PairIndex pair, Where on);

    /// A copy to `to`, as its source was listed and as the copy was written.
    void recordCopy(PairIndex pair, Where to, const Seen& from, const Copied& written);
    /// A folder made `on` one side at `parts`, as the other side listed it.
    void recordMade(PairIndex pair, Where on, const QStringList& parts);
    /// As both sides listed it; `sameAsBefore` when both hold the content that the record
    /// marks, or one found while deciding.
    void recordListed(PairIndex pair, bool sameAsBefore);
    void carryOver(PairIndex pair);
    /// The record of the pair in the state after the run, in place of the one before it.
    void keep(PairIndex pair, Recorded record);
    phone::Code saveState();
    void count(const Action& action);

    FolderSyncSession& m_session;
    FolderSyncItem& m_source;
    FolderSyncItem& m_target;
    const bool m_twoWay;
    const bool m_sourceIsPc;
    const QString m_stateFile;

    PairTable m_pairs;
    /// The pairs that the listings made, in the order of their paths.
    std::vector<PairIndex> m_order;
    /// Records of the last run that pairs hold, and of those, the ones kept.
    std::size_t m_recordsHeld = 0;
    std::size_t m_recordsKept = 0;
    /// Whether the state after the run differs from the one before in a record kept, or lacks one
    /// that no side has any more.
    bool m_stateChanged = false;
    /// The marks of the files that both sides hold alike, found while deciding.
    std::unordered_map<PairIndex, ContentMark> m_contentFound;
    /// The pairs whose deletion a pre-delete listener refused.
    std::unordered_set<PairIndex> m_keptByListeners;
    /// The records that the filters are shown, entry after entry.
    EntryChain m_filterChain{m_pairs};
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
