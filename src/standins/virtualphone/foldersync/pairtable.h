#pragma once

#include "virtualphone/foldersync/folderside.h"
#include "virtualphone/foldersync/namestore.h"
#include "virtualphone/foldersync/pairstate.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace virtualphone::foldersync {

enum class Where : std::uint8_t { Source, Target };

inline Where otherSide(Where where)
{
    return where == Where::Source ? Where::Target : Where::Source;
}

using PairIndex = std::uint32_t;
/// No pair: the folder of what lies just below the synchronised folders, or a path that the
/// table does not hold.
inline constexpr PairIndex kNoPair = ~PairIndex(0);

/// What both sides had of a path at the end of a run.
struct Recorded
{
    bool isFolder = false;
    Seen source;
    Seen target;
    ContentMark content = kUnknownContent;

    bool operator==(const Recorded&) const = default;
};

/// What one side has of a path.
struct Listing
{
    /// As this side writes it; kNone when the side never had the path.
    NameStore::Ref name = NameStore::kNone;
    /// Whether the side's listing showed the path; a path made during the run has its name only.
    bool listed = false;
    bool isFolder = false;
    Seen seen;
};

/// A path below the two folders, as each side has it now and as both had it at the last run.
/// A run holds one for every path of both folders: the flags of both sides and of the record
/// share a byte beside the folder, so that a pair takes 88 bytes.
struct PathPair
{
    PathPair() = default;
    explicit PathPair(PairIndex inFolder)
        : folder(inFolder)
    {}

    Listing on(Where where) const
    {
        const int side = int(where);
        return {m_names[side], (m_listed >> side & 1) != 0, (m_folders >> side & 1) != 0,
                m_seen[side]};
    }
    void setOn(Where where, const Listing& listing);
    void setName(Where where, NameStore::Ref name) { m_names[int(where)] = name; }

    /// What the last run left, or what this run keeps for the next one: see `hasRecord`, `kept`.
    Recorded record() const
    {
        return {m_recordIsFolder, m_recorded[0], m_recorded[1], m_recordedContent};
    }
    void setRecord(const Recorded& record);

    PairIndex folder = kNoPair;
    /// Whether the record holds what the last run left.
    bool hasRecord : 1 = false;
    /// Whether the plan counts it: not when a side was empty, which is met as if for the first
    /// time.
    bool wasOnBoth : 1 = false;
    /// Whether the record holds what this run keeps for the next one instead.
    bool kept : 1 = false;

private:
    bool m_recordIsFolder : 1 = false;
    /// A bit for each side, by Where.
    std::uint8_t m_listed : 2 = 0;
    std::uint8_t m_folders : 2 = 0;
    std::array<NameStore::Ref, 2> m_names = {NameStore::kNone, NameStore::kNone};
    std::array<Seen, 2> m_seen;
    std::array<Seen, 2> m_recorded;
    ContentMark m_recordedContent = kUnknownContent;
};

/// The pairs of a run: each path once, its name held once where both sides name it alike, its
/// folder an index of the same table; the state's keys are looked up in it, not kept. Pairs never
/// move, and a pair's index stays.
class PairTable
{
public:
    PairTable() = default;
    Q_DISABLE_COPY_MOVE(PairTable)

    PairIndex size() const { return PairIndex(m_pairs.size()); }
    const PathPair& operator[](PairIndex pair) const { return m_pairs[pair]; }
    PathPair& operator[](PairIndex pair) { return m_pairs[pair]; }

    /// Puts what a side listed into the pair of its path, made when it is the first of it. A
    /// side lists each folder before what it holds: false for an entry whose folder it did not.
    bool list(Where where, const SideEntry& entry);
    /// The pair of the name in the folder; kNoPair when there is none.
    PairIndex find(PairIndex folder, QStringView name) const;
    /// The same, made when there is none, with the name on both sides.
    PairIndex add(PairIndex folder, QStringView name);
    /// The pair of a key of the state; kNoPair when the table has no such path.
    PairIndex findKey(QStringView key);

    /// The name on one side: its own, else the other side's.
    QString name(PairIndex pair, Where where) const { return nameView(pair, where).toString(); }
    /// The same, valid while the table lives.
    QStringView nameView(PairIndex pair, Where where) const;
    /// The names from the synchronised folder down, each as name() gives it.
    QStringList parts(PairIndex pair, Where where) const;
    /// What the side listed, with its names.
    SideEntry entry(PairIndex pair, Where where) const;
    /// The key of the path in the state of the pair.
    QString key(PairIndex pair) const;

    /// Every pair with each folder before what it holds, and the names in a folder in the order
    /// of their case-folded forms: the order of the keys of the state. Costs n log n.
    std::vector<PairIndex> inOrder() const;

private:
    /// Either side's name: both fold alike.
    QStringView nameOf(const PathPair& pair) const;
    /// The slot that holds the pair of the name, or the empty one where it would go.
    std::size_t slotOf(PairIndex folder, QStringView name) const;
    /// Puts a pair with its name into the empty slot.
    PairIndex append(std::size_t slot, const PathPair& pair);
    void grow();
    /// The folder of a listed entry, from the last one's where they share it; nothing when the
    /// side did not list it.
    std::optional<PairIndex> folderOf(const QStringList& parts);
    /// The folder that the names lead to from the top; nothing when one of them is missing.
    template<typename Names>
    std::optional<PairIndex> folderOfNames(const Names& names) const;

    /// Pairs in blocks that never move: a few large allocations rather than many small ones.
    class Blocks
    {
    public:
        PairIndex size() const { return m_size; }
        const PathPair& operator[](PairIndex pair) const
        {
            return m_blocks[pair / kPairs][pair % kPairs];
        }
        PathPair& operator[](PairIndex pair) { return m_blocks[pair / kPairs][pair % kPairs]; }
        void push_back(const PathPair& pair);

    private:
        static constexpr PairIndex kPairs = 1024;
        std::vector<std::unique_ptr<PathPair[]>> m_blocks;
        PairIndex m_size = 0;
    };

    Blocks m_pairs;
    NameStore m_names;
    /// Indices of pairs by the hash of their folder and folded name; kNoPair where empty.
    std::vector<PairIndex> m_slots = std::vector<PairIndex>(16, kNoPair);
    /// The folder of the entry listed last, by its names.
    QStringList m_listedFolderParts;
    std::optional<PairIndex> m_listedFolder;
    /// The folder of the key found last, by the key's text up to its name.
    QString m_keyFolderText;
    bool m_keyFolderKnown = false;
    std::optional<PairIndex> m_keyFolder;
};

} // namespace virtualphone::foldersync
