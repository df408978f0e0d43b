/*
 * Turns the paired listings of two folders into one action for each listed path. plan goes through
 * the pairs in order, lets Planner decide each by itself from what is listed now, what both sides
 * had at the last run and what the Judge answers, and passes a folder's Leave down to its
 * contents. A second pass then runs backwards over the finished actions and takes back folder
 * deletions where something inside survives. Both passes rely on a folder coming before what it
 * holds.
 */
#include "virtualphone/foldersync/plan.h"

#include "phone/api/foldersync.h"

namespace virtualphone::foldersync {
namespace {

using namespace phone;

// Decides one pair at a time without regard to its folder or contents; it keeps no state between
// calls.
class Planner
{
public:
    Planner(const PairTable& pairs, bool twoWay, const Judge& judge)
        : m_pairs(pairs)
        , m_twoWay(twoWay)
        , m_judge(judge)
    {}

    // At least one side must list the pair, since an unlisted source is taken to mean that the
    // target lists it; plan skips the others.
    Action decide(PairIndex index) const
    {
        const PathPair& pair = m_pairs[index];
        const Listing source = pair.on(Where::Source);
        const Listing target = pair.on(Where::Target);
        const Where listed = source.listed ? Where::Source : Where::Target;
        const bool isFolder = pair.on(listed).isFolder;
        Action action{index, Step::Leave, isFolder};
        // Comes before the filter, so a file facing a folder is reported as a clash without the
        // filter being asked.
        if (source.listed && target.listed && source.isFolder != target.isFolder)
            action.step = Step::Clash;
        else if (m_judge.filtered(index, listed))
            action.step = Step::Leave;
        else if (isFolder)
            decideFolder(pair, action);
        else
            decideFile(pair, action);
        return action;
    }

private:
    // A folder has no content to compare, so only its presence counts. Listed on the source alone,
    // it was deleted on the target if both had it at the last run, and is new otherwise: a two-way
    // run deletes it on the source in the first case and makes it on the target in the second.
    void decideFolder(const PathPair& pair, Action& action) const
    {
        const bool wasOnBoth = pair.wasOnBoth;
        const bool onSource = pair.on(Where::Source).listed;
        if (onSource && pair.on(Where::Target).listed)
            action.step = Step::Record;
        else if (onSource)
            action.step =
                wasOnBoth ? (m_twoWay ? Step::DeleteOnSource : Step::Forget) : Step::MakeOnTarget;
        else
            action.step =
                wasOnBoth ? Step::DeleteOnTarget : (m_twoWay ? Step::MakeOnSource : Step::Forget);
        action.isNew = !wasOnBoth;
    }

    void decideFile(const PathPair& pair, Action& action) const
    {
        const bool wasOnBoth = pair.wasOnBoth;
        const Listing source = pair.on(Where::Source);
        const Listing target = pair.on(Where::Target);
        // Without a last run there is nothing to compare with, so the file counts as changed and
        // the judge is not asked; its answer is defined only for files that both sides had then.
        const auto changed = [&](Where where) {
            return !wasOnBoth || m_judge.changed(action.pair, where);
        };
        const bool sourceChanged = source.listed && changed(Where::Source);
        const bool targetChanged = target.listed && changed(Where::Target);
        if (source.listed && target.listed)
            decideOnBoth(wasOnBoth, sourceChanged, targetChanged, action);
        else if (source.listed)
            decideOnSourceOnly(wasOnBoth, sourceChanged, action);
        else
            decideOnTargetOnly(wasOnBoth, targetChanged, action);
    }

    // The order of the tests matters. Past the first two, a file known from the last run has
    // changed on at least one side, so an unchanged target means that only the source changed.
    // What is left is a change on both sides, or two files that met for the first time with
    // different content.
    void decideOnBoth(bool wasOnBoth, bool sourceChanged, bool targetChanged, Action& action) const
    {
        if (wasOnBoth && !sourceChanged && !targetChanged)
            action.step = Step::Record;
        else if (!wasOnBoth && m_judge.sameContent(action.pair))
            action.step = Step::Record;
        else if (wasOnBoth && !targetChanged)
            action.step = Step::CopyToTarget;
        else if (wasOnBoth && !sourceChanged)
            action.step = m_twoWay ? Step::CopyToSource : Step::Leave;
        else
            resolveConflict(action);
    }

    void resolveConflict(Action& action) const
    {
        action.conflict = true;
        switch (m_judge.resolve(action.pair)) {
        case kFolderSyncSourceWins:
            action.step = Step::CopyToTarget;
            break;
        case kFolderSyncTargetWins:
            // When the target wins a one-way run, nothing is copied and the pair is only recorded.
            action.step = m_twoWay ? Step::CopyToSource : Step::Record;
            break;
        default:
            action.step = Step::KeepBoth;
            break;
        }
    }

    void decideOnSourceOnly(bool wasOnBoth, bool sourceChanged, Action& action) const
    {
        action.isNew = true;
        // A change outweighs a deletion: a file edited on the source and deleted on the target is
        // copied again, while an unedited one follows the deletion in a two-way run.
        if (!wasOnBoth || sourceChanged)
            action.step = Step::CopyToTarget; // new, or changed where the other side deleted it
        else
            action.step = m_twoWay ? Step::DeleteOnSource : Step::Forget;
    }

    void decideOnTargetOnly(bool wasOnBoth, bool targetChanged, Action& action) const
    {
        action.isNew = true;
        // An unchanged file that vanished from the source is deleted on the target in both kinds
        // of run. A new or changed one survives: copied back in a two-way run, left alone in a
        // one-way run.
        if (wasOnBoth && !targetChanged)
            action.step = Step::DeleteOnTarget;
        else
            action.step = m_twoWay ? Step::CopyToSource : Step::Forget;
    }

    // Held by reference, so the table and the judge must outlive the planner.
    const PairTable& m_pairs;
    const bool m_twoWay;
    const Judge& m_judge;
};

bool staysOnSource(const PathPair& pair, Step step)
{
    // Whatever is listed and not deleted stays, even when its step is Leave: a filtered file
    // therefore keeps the folder around it from being deleted.
    return (pair.on(Where::Source).listed && step != Step::DeleteOnSource)
           || step == Step::CopyToSource || step == Step::MakeOnSource;
}

bool staysOnTarget(const PathPair& pair, Step step)
{
    return (pair.on(Where::Target).listed && step != Step::DeleteOnTarget)
           || step == Step::CopyToTarget || step == Step::MakeOnTarget || step == Step::KeepBoth;
}

/// A folder that one side deleted is deleted on the other only when nothing in it stays there;
/// otherwise it is made again where it went.
void keepFoldersThatHoldSurvivors(const PairTable& pairs, std::vector<Action>& actions)
{
    // By the pair of each folder; all that a folder holds comes after it.
    std::vector<bool> holdOnSource(pairs.size());
    std::vector<bool> holdOnTarget(pairs.size());
    // Going backwards settles the contents before their folder, so a survivor counts all the way
    // up. Say the target deleted A/B, and A/B/f was changed on the source: f is copied and marks
    // B, B turns from DeleteOnSource to MakeOnTarget and marks A, and A turns likewise.
    for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
        if (action->step == Step::DeleteOnSource && action->isFolder && holdOnSource[action->pair])
            action->step = Step::MakeOnTarget;
        if (action->step == Step::DeleteOnTarget && action->isFolder && holdOnTarget[action->pair])
            action->step = Step::MakeOnSource;
        const PathPair& pair = pairs[action->pair];
        // Nothing above this path has a pair that could be marked.
        if (pair.folder == kNoPair)
            continue;
        if (staysOnSource(pair, action->step))
            holdOnSource[pair.folder] = true;
        if (staysOnTarget(pair, action->step))
            holdOnTarget[pair.folder] = true;
    }
}

} // namespace

std::vector<Action> plan(const PairTable& pairs, const std::vector<PairIndex>& order, bool twoWay,
                         const Judge& judge)
{
    const Planner planner(pairs, twoWay, judge);
    std::vector<Action> actions;
    actions.reserve(pairs.size());
    // By the pair of each folder whose contents are left alone with it.
    std::vector<bool> leavesContents(pairs.size());
    for (const PairIndex index : order) {
        const PathPair& pair = pairs[index];
        // Known from the last run only and gone from both sides, so there is nothing to do.
        if (!pair.on(Where::Source).listed && !pair.on(Where::Target).listed)
            continue;
        if (pair.folder != kNoPair && leavesContents[pair.folder]) {
            actions.push_back({index, Step::Leave, false});
            // Passes the mark down a level: with X filtered, X/Y is left and marked here, and so
            // X/Y/f is left too, without the judge being asked about either.
            leavesContents[index] = true;
            continue;
        }
        const Action& action = actions.emplace_back(planner.decide(index));
        leavesContents[index] =
            action.isFolder && (action.step == Step::Leave || action.step == Step::Clash);
    }
    // Needs the complete list, since a survivor may lie at the very end of a folder's contents.
    keepFoldersThatHoldSurvivors(pairs, actions);
    return actions;
}

} // namespace virtualphone::foldersync
