#pragma once

#include "virtualphone/foldersync/pairtable.h"

#include <functional>

namespace virtualphone::foldersync {

enum class Step {
    Leave,  ///< Filtered, or left to a later run: what is known of it stays.
    Record, ///< Equal on both sides.
    Forget, ///< On one side only, and left so.
    CopyToTarget,
    CopyToSource,
    MakeOnTarget,
    MakeOnSource,
    DeleteOnTarget,
    DeleteOnSource,
    KeepBoth, ///< A conflict that neither side wins: the target's file takes a new name.
    Clash,    ///< A file on one side, a folder on the other.
};

struct Action
{
    PairIndex pair = kNoPair;
    Step step = Step::Leave;
    bool isFolder = false;
    bool isNew = false; ///< Whether a copy adds the file to its target.
    bool conflict = false;
};

/// What the run asks its listeners while it decides.
struct Judge
{
    /// Of what a side listed.
    std::function<bool(PairIndex pair, Where where)> filtered;
    /// A listener's answer: kFolderSyncSourceWins, kFolderSyncTargetWins, or one that keeps both.
    std::function<std::int32_t(PairIndex pair)> resolve;
    /// For two files that met without a last run.
    std::function<bool(PairIndex pair)> sameContent;
    /// Of a file that both sides had at the last run and that a side lists now: whether that
    /// side's content is another than it was then. A file whose time alone moved is not changed.
    std::function<bool(PairIndex pair, Where where)> changed;
};

/// One action for each path that a side listed, in the order of the paths that PairTable::inOrder
/// gave, so that a folder comes before what it holds. Costs n in the paths of both sides.
std::vector<Action> plan(const PairTable& pairs, const std::vector<PairIndex>& order, bool twoWay,
                         const Judge& judge);

} // namespace virtualphone::foldersync
