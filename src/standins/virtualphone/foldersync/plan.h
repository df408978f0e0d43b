#pragma once

#include "virtualphone/foldersync/folderside.h"
#include "virtualphone/foldersync/pairstate.h"

#include <functional>

namespace virtualphone::foldersync {

/// A path below the two folders, as each side has it now and as both had it at the last run.
struct PathPair
{
    std::optional<SideEntry> source;
    std::optional<SideEntry> target;
    std::optional<Seen> sourceBefore; ///< Set with targetBefore when both had it.
    std::optional<Seen> targetBefore;
    bool wasFolder = false;
};

using PathPairs = std::map<QString, PathPair>;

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
    QString key;
    Step step = Step::Leave;
    bool isFolder = false;
    bool isNew = false; ///< Whether a copy adds the file to its target.
    bool conflict = false;
};

/// What the run asks its listeners while it decides.
struct Judge
{
    std::function<bool(const SideEntry& entry)> filtered;
    /// A listener's answer: kFolderSyncSourceWins, kFolderSyncTargetWins, or one that keeps both.
    std::function<std::int32_t(const SideEntry& source, const SideEntry& target)> resolve;
    /// For two files that met without a last run.
    std::function<bool(const SideEntry& source, const SideEntry& target)> sameContent;
};

/// One action for each path, in the order of the paths, so that a folder comes before what it
/// holds. Costs n log n in the paths of both sides.
std::vector<Action> plan(const PathPairs& pairs, bool twoWay, const Judge& judge);

} // namespace virtualphone::foldersync
