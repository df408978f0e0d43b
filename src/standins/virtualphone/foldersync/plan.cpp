#include "virtualphone/foldersync/plan.h"

#include "phone/api/foldersync.h"

#include <QSet>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

Seen seenOf(const SideEntry& entry)
{
    return {entry.bytes, entry.modified};
}

QString parentKey(const QString& key)
{
    const qsizetype slash = key.lastIndexOf(QChar(kKeySeparator));
    return slash < 0 ? QString() : key.left(slash);
}

bool liesBelow(const QString& key, const QString& folderKey)
{
    return key.size() > folderKey.size() && key.startsWith(folderKey)
           && key[folderKey.size()] == QChar(kKeySeparator);
}

class Planner
{
public:
    Planner(bool twoWay, const Judge& judge)
        : m_twoWay(twoWay)
        , m_judge(judge)
    {}

    Action decide(const QString& key, const PathPair& pair) const
    {
        const bool isFolder = (pair.source ? pair.source : pair.target)->isFolder;
        Action action{key, Step::Leave, isFolder};
        if (pair.source && pair.target && pair.source->isFolder != pair.target->isFolder)
            action.step = Step::Clash;
        else if (m_judge.filtered(pair.source ? *pair.source : *pair.target))
            action.step = Step::Leave;
        else if (isFolder)
            decideFolder(pair, action);
        else
            decideFile(pair, action);
        return action;
    }

private:
    void decideFolder(const PathPair& pair, Action& action) const
    {
        const bool wasOnBoth = pair.sourceBefore.has_value();
        if (pair.source && pair.target)
            action.step = Step::Record;
        else if (pair.source)
            action.step =
                wasOnBoth ? (m_twoWay ? Step::DeleteOnSource : Step::Forget) : Step::MakeOnTarget;
        else
            action.step =
                wasOnBoth ? Step::DeleteOnTarget : (m_twoWay ? Step::MakeOnSource : Step::Forget);
        action.isNew = !wasOnBoth;
    }

    void decideFile(const PathPair& pair, Action& action) const
    {
        const bool wasOnBoth = pair.sourceBefore.has_value();
        const bool sourceChanged =
            pair.source && (!wasOnBoth || seenOf(*pair.source) != *pair.sourceBefore);
        const bool targetChanged =
            pair.target && (!wasOnBoth || seenOf(*pair.target) != *pair.targetBefore);
        if (pair.source && pair.target)
            decideOnBoth(pair, wasOnBoth, sourceChanged, targetChanged, action);
        else if (pair.source)
            decideOnSourceOnly(wasOnBoth, sourceChanged, action);
        else
            decideOnTargetOnly(wasOnBoth, targetChanged, action);
    }

    void decideOnBoth(const PathPair& pair, bool wasOnBoth, bool sourceChanged, bool targetChanged,
                      Action& action) const
    {
        if (wasOnBoth && !sourceChanged && !targetChanged)
            action.step = Step::Record;
        else if (!wasOnBoth && m_judge.sameContent(*pair.source, *pair.target))
            action.step = Step::Record;
        else if (wasOnBoth && !targetChanged)
            action.step = Step::CopyToTarget;
        else if (wasOnBoth && !sourceChanged)
            action.step = m_twoWay ? Step::CopyToSource : Step::Leave;
        else
            resolveConflict(pair, action);
    }

    void resolveConflict(const PathPair& pair, Action& action) const
    {
        action.conflict = true;
        switch (m_judge.resolve(*pair.source, *pair.target)) {
        case kFolderSyncSourceWins:
            action.step = Step::CopyToTarget;
            break;
        case kFolderSyncTargetWins:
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
        if (!wasOnBoth || sourceChanged)
            action.step = Step::CopyToTarget; // new, or changed where the other side deleted it
        else
            action.step = m_twoWay ? Step::DeleteOnSource : Step::Forget;
    }

    void decideOnTargetOnly(bool wasOnBoth, bool targetChanged, Action& action) const
    {
        action.isNew = true;
        if (wasOnBoth && !targetChanged)
            action.step = Step::DeleteOnTarget;
        else
            action.step = m_twoWay ? Step::CopyToSource : Step::Forget;
    }

    const bool m_twoWay;
    const Judge& m_judge;
};

bool staysOnSource(const PathPair& pair, Step step)
{
    return (pair.source && step != Step::DeleteOnSource) || step == Step::CopyToSource
           || step == Step::MakeOnSource;
}

bool staysOnTarget(const PathPair& pair, Step step)
{
    return (pair.target && step != Step::DeleteOnTarget) || step == Step::CopyToTarget
           || step == Step::MakeOnTarget || step == Step::KeepBoth;
}

/// A folder that one side deleted is deleted on the other only when nothing in it stays there;
/// otherwise it is made again where it went.
void keepFoldersThatHoldSurvivors(const PathPairs& pairs, std::vector<Action>& actions)
{
    QSet<QString> holdOnSource;
    QSet<QString> holdOnTarget;
    auto pair = pairs.rbegin();
    for (auto action = actions.rbegin(); action != actions.rend(); ++action, ++pair) {
        if (action->step == Step::DeleteOnSource && action->isFolder
            && holdOnSource.contains(action->key))
            action->step = Step::MakeOnTarget;
        if (action->step == Step::DeleteOnTarget && action->isFolder
            && holdOnTarget.contains(action->key))
            action->step = Step::MakeOnSource;
        const QString parent = parentKey(action->key);
        if (staysOnSource(pair->second, action->step))
            holdOnSource.insert(parent);
        if (staysOnTarget(pair->second, action->step))
            holdOnTarget.insert(parent);
    }
}

} // namespace

std::vector<Action> plan(const PathPairs& pairs, bool twoWay, const Judge& judge)
{
    const Planner planner(twoWay, judge);
    std::vector<Action> actions;
    actions.reserve(pairs.size());
    QString leftFolder; // a folder whose contents are left alone with it
    for (const auto& [key, pair] : pairs) {
        if (!leftFolder.isEmpty() && liesBelow(key, leftFolder)) {
            actions.push_back({key, Step::Leave, false});
            continue;
        }
        actions.push_back(planner.decide(key, pair));
        const Action& action = actions.back();
        const bool leavesContents = action.step == Step::Leave || action.step == Step::Clash;
        leftFolder = action.isFolder && leavesContents ? key : QString();
    }
    keepFoldersThatHoldSurvivors(pairs, actions);
    return actions;
}

} // namespace virtualphone::foldersync
