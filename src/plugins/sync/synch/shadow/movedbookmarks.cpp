// Bookmarks and folders of a store whose keys are their paths: a move or a rename of a folder
// gives the folder, and all that it holds, new keys. The run finds each again under its new key,
// so that the other side gets the move, and nothing of the folder's contents is deleted there.
// And on every side: a folder that one side's user changed and the other's deleted comes back
// with what it still holds.

#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/names.h"

#include "syncmodel/setup/synchsetup.h"

#include <QMultiHash>

#include <optional>
#include <vector>

using namespace syncmodel;

namespace synch {

namespace {

const QString kParentUid = u"X-VOSSA-PARENT-UID"_qs;

QString uidOf(const CEntry& entry)
{
    return entry.GetUid() ? entry.GetUid()->GetValue() : QString();
}

QString valueOf(const CEntry& entry, const QString& name)
{
    const CvProperty* property = entry.GetData() ? entry.GetData()->Find(name) : nullptr;
    return property ? property->GetValue() : QString();
}

/// What a bookmark or a folder is wherever it stands: its kind, its title and its address.
QString itemKey(const CEntry& entry)
{
    return valueOf(entry, u"X-VOSSA-TYPE"_qs) + u'\n' + valueOf(entry, u"TITLE"_qs) + u'\n'
           + valueOf(entry, u"URL"_qs);
}

std::unique_ptr<CvData> unflaggedCopyOf(const CvData& data)
{
    auto copy = std::make_unique<CvData>(data.GetType());
    for (int index = 0; index < data.GetCount(); ++index) {
        std::unique_ptr<CvProperty> property = data.GetAt(index)->Clone();
        property->SetNumber(0);
        copy->AddProperty(std::move(property));
    }
    copy->UpdateHash();
    return copy;
}

/// Whether the entry is a bookmark or a feed, which no entry names as its folder.
bool holdsNothing(const CEntry& entry)
{
    static const QStringList kItems = {u"BOOKMARK"_qs, u"RSS_FEED"_qs};
    return kItems.contains(valueOf(entry, u"X-VOSSA-TYPE"_qs), Qt::CaseInsensitive);
}

bool anyLineChanged(const CEntry& entry)
{
    const CvData* data = entry.GetData();
    for (int index = 0; data && index < data->GetCount(); ++index) {
        if (data->GetAt(index)->GetNumber() != 0)
            return true;
    }
    return false;
}

bool isSettled(const CEntry& entry)
{
    return entry.GetAction() == kSrc || entry.GetAction() == kShd;
}

/// The lines that say where an entry stands, which follow its folder wherever that goes.
bool isPlacement(const QString& name)
{
    return name == kParentUid || name == u"X-VOSSA-PARENTPATH";
}

/// The entry's lines other than its place, each as its name, parameters and value.
QStringList linesBesidePlacement(const CvData& data)
{
    QStringList lines;
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (!isPlacement(property.GetName()))
            lines.append(property.GetName() + u';' + property.GetParameters() + u':'
                         + property.GetValue());
    }
    lines.sort();
    return lines;
}

/// The stored entry stands where the report says, as the side's own knowledge and no change.
void takePlacement(const CvData& report, CvData& stored)
{
    CvPropertyArray& kept = stored.Properties();
    for (int index = kept.GetSize() - 1; index >= 0; --index) {
        if (isPlacement(kept.GetAt(index)->GetName()))
            kept.RemoveAt(index);
    }
    for (int index = 0; index < report.GetCount(); ++index) {
        if (!isPlacement(report.GetAt(index)->GetName()))
            continue;
        std::unique_ptr<CvProperty> placed = report.GetAt(index)->Clone();
        placed->SetNumber(0);
        stored.AddProperty(std::move(placed));
    }
    stored.UpdateHash();
}

/// What a folder holds, by what each item is: a folder renamed still holds the same.
QString contentsOf(const QList<CEntity*>& children, int side)
{
    QStringList keys;
    for (const CEntity* child : children)
        keys.append(itemKey(*child->entry[side]));
    keys.sort();
    return keys.join(u'\x1f');
}

} // namespace

bool CShadow::keysArePaths(int side) const
{
    return m_setup->GetApplicationKey(side, kBookmarks) == u"PINDLE"
           && (m_setup->GetBookmarkBrowser() & 0xFFFF) == 1;
}

void CShadow::repointChildren(int side, const CEntry& folder, const QString& from,
                              const QString& to, QMultiHash<QString, CEntity*>* byParent)
{
    // A bookmark, which holds nothing, spares the look, so that a folder moved with thousands
    // of bookmarks costs one look, not one for each of them.
    if (from.isEmpty() || from == to || holdsNothing(folder))
        return;
    QMultiHash<QString, CEntity*>& children = byParent ? *byParent : childrenByParent(side);
    const QList<CEntity*> named = children.values(from);
    children.remove(from);
    for (CEntity* child : named) {
        CEntry* entry = child->entry[side].get();
        if (!entry || valueOf(*entry, kParentUid) != from)
            continue;
        setParentOf(*entry, to);
        children.insert(to, child);
    }
}

QMultiHash<QString, CEntity*>& CShadow::childrenByParent(int side)
{
    std::optional<QMultiHash<QString, CEntity*>>& children = m_childrenByParent[side];
    if (children)
        return *children;
    children.emplace();
    for (const auto& owned : m_entities) {
        const CEntry* entry = owned->type == kBookmarks ? owned->entry[side].get() : nullptr;
        if (entry)
            children->insert(valueOf(*entry, kParentUid), owned.get());
    }
    return *children;
}

void CShadow::followPlaceOf(int side, CEntity& entity)
{
    // An entry that an engine returned may stand in another folder, as one written into a moved
    // folder does.
    const CEntry* entry = entity.entry[side].get();
    if (entity.type == kBookmarks && entry && m_childrenByParent[side])
        m_childrenByParent[side]->insert(valueOf(*entry, kParentUid), &entity);
}

void CShadow::setParentOf(CEntry& entry, const QString& parentKey)
{
    CvProperty* parent = entry.GetData() ? entry.GetData()->Find(kParentUid) : nullptr;
    if (!parent)
        return;
    parent->SetValue(parentKey);
    parent->UpdateHash();
    entry.GetData()->UpdateHash();
    m_dirty = true;
}

std::optional<const CEntity*> CShadow::folderEntityOf(const CEntry& entry, int side) const
{
    const QString parent = valueOf(entry, kParentUid);
    if (parent.isEmpty())
        return nullptr;
    const CEntryMap* map = m_uidMap[side][kBookmarks].get();
    const CEntry* found = map ? map->value(parent, nullptr) : nullptr;
    const CEntity* entity = found ? entityOf(found) : nullptr;
    return entity ? std::optional<const CEntity*>(entity) : std::nullopt;
}

bool CShadow::inOneFolder(const CEntry& a, const CEntry& b, int side) const
{
    const std::optional<const CEntity*> first = folderEntityOf(a, side);
    return first && first == folderEntityOf(b, side);
}

void CShadow::pairMovedBookmarks()
{
    // A slow run has each side report all that it holds, as a store keyed by its paths always
    // does: what such a store gives under new keys is found again as in any other run, where the
    // run, which deletes nothing, would take the old entries back to the store beside the new.
    for (int side = 0; side < 2; ++side) {
        if (m_uidMap[side][kBookmarks] && keysArePaths(side) && reportsEverything(side, kBookmarks))
            pairMovedBookmarksOf(side);
    }
}

void CShadow::pairMovedBookmarksOf(int side)
{
    MovedBookmarks moves;
    for (const auto& owned : m_entities) {
        CEntity& entity = *owned;
        if (entity.type != kBookmarks || !entity.entry[side])
            continue;
        const CEntry& mine = *entity.entry[side];
        // An entry that the side does not hold yet stands in no folder there.
        if (uidOf(mine).isEmpty())
            continue;
        if (!entity.hasBothEntries()) {
            moves.knownByParent.insert(valueOf(mine, kParentUid), &entity);
            continue;
        }
        const CEntry& theirs = *entity.entry[1 - side];
        const bool isNew = mine.IsNew() != 0 && mine.GetAction() == kIns && uidOf(theirs).isEmpty();
        if (isNew) {
            moves.fresh.push_back(&entity);
            moves.freshByKey.insert(itemKey(mine), &entity);
            moves.freshEntities.insert(&entity);
            moves.freshByParent.insert(valueOf(mine, kParentUid), &entity);
            continue;
        }
        moves.knownByParent.insert(valueOf(mine, kParentUid), &entity);
        if (mine.IsNew() == 0 && isSettled(mine) && !uidOf(mine).isEmpty()
            && !uidOf(theirs).isEmpty() && !m_handedOver.contains(&mine)
            && !m_amendmentsSent.contains(&mine))
            moves.gone.insert(itemKey(mine), &entity);
    }
    if (moves.gone.isEmpty())
        return;
    // What a moved or renamed folder holds stands in it still: it is found once the folder is.
    // An item found in another folder, or a folder of another name, is taken for one moved or
    // renamed only after that.
    moves.inPlace = moves.fresh;
    do {
        pairInPlace(moves, side);
    } while (pairMovedAway(moves, side) || pairRenamedFolders(moves, side)
             || pairMovedAndRenamedFolders(moves, side));
}

bool CShadow::goesAway(const CEntry& entry, int side) const
{
    const std::int16_t action = entry.GetAction();
    return action == kDel
           || (action <= kShd && entry.IsNew() == 0 && reportsEverything(side, kBookmarks));
}

void CShadow::keepWhatChangedFoldersHold()
{
    // A folder that one side's user renamed, moved or changed otherwise and the other side's
    // deleted comes back to that side, as any item changed on one side and deleted on the other
    // does. What it still holds on the side that changed it comes back with it, the folders
    // inside it with theirs: that side's user kept it there, where the rule for what neither
    // side changed would delete it and bring the folder back empty.
    forgetChildrenByParent();
    for (int side = 0; side < 2; ++side) {
        if (!m_uidMap[side][kBookmarks])
            continue;
        std::vector<const CEntity*> folders;
        for (const auto& owned : m_entities) {
            const CEntity& entity = *owned;
            if (entity.type != kBookmarks || !entity.hasBothEntries())
                continue;
            const CEntry& mine = *entity.entry[side];
            if (mine.GetAction() == kAmd && anyLineChanged(mine) && !holdsNothing(mine)
                && deletedThere(entity, 1 - side))
                folders.push_back(&entity);
        }
        keepWhatFoldersHold(std::move(folders), side);
    }
}

bool CShadow::deletedThere(const CEntity& entity, int side) const
{
    const CEntry& there = *entity.entry[side];
    return !uidOf(there).isEmpty() && goesAway(there, side);
}

void CShadow::keepWhatFoldersHold(std::vector<const CEntity*> folders, int side)
{
    QMultiHash<QString, CEntity*>& children = childrenByParent(side);
    while (!folders.empty()) {
        const CEntity* folder = folders.back();
        folders.pop_back();
        const QString key = uidOf(*folder->entry[side]);
        for (CEntity* child : children.values(key)) {
            if (!child->hasBothEntries() || m_keptWithFolder.contains(child))
                continue;
            const CEntry& held = *child->entry[side];
            if (valueOf(held, kParentUid) != key || goesAway(held, side)
                || !deletedThere(*child, 1 - side))
                continue;
            m_keptWithFolder.insert(child);
            if (!holdsNothing(held))
                folders.push_back(child);
        }
    }
}

void CShadow::pairInPlace(MovedBookmarks& moves, int side)
{
    // Each entry is looked at once, and again only once its folder was found.
    for (std::size_t next = 0; next < moves.inPlace.size(); ++next) {
        CEntity* found = moves.inPlace[next];
        if (!moves.freshEntities.contains(found))
            continue;
        const QString key = itemKey(*found->entry[side]);
        for (CEntity* candidate : moves.gone.values(key)) {
            if (inOneFolder(*candidate->entry[side], *found->entry[side], side)) {
                takeMove(moves, *candidate, *found, side);
                break;
            }
        }
    }
    moves.inPlace.clear();
}

bool CShadow::pairMovedAway(MovedBookmarks& moves, int side)
{
    bool paired = false;
    for (CEntity* found : moves.fresh) {
        if (!moves.freshEntities.contains(found))
            continue;
        const QString key = itemKey(*found->entry[side]);
        const std::optional<const CEntity*> folder = folderEntityOf(*found->entry[side], side);
        // What a folder new on the side holds may be what a moved folder held.
        if (!folder || moves.freshEntities.contains(*folder) || moves.gone.count(key) != 1
            || moves.freshByKey.count(key) != 1)
            continue;
        takeMove(moves, *moves.gone.value(key), *found, side);
        pairInPlace(moves, side);
        paired = true;
    }
    return paired;
}

bool CShadow::pairRenamedFolders(MovedBookmarks& moves, int side)
{
    // The folders that went and came, by the folder that holds them and their kind.
    struct Renames
    {
        std::vector<CEntity*> gone;
        std::vector<CEntity*> fresh;
    };
    QHash<QPair<const CEntity*, QString>, Renames> byPlace;
    for (CEntity* gone : std::as_const(moves.gone)) {
        const CEntry& entry = *gone->entry[side];
        const std::optional<const CEntity*> folder = folderEntityOf(entry, side);
        if (!holdsNothing(entry) && folder)
            byPlace[{*folder, valueOf(entry, u"X-VOSSA-TYPE"_qs)}].gone.push_back(gone);
    }
    for (CEntity* found : moves.fresh) {
        if (!moves.freshEntities.contains(found) || holdsNothing(*found->entry[side]))
            continue;
        const std::optional<const CEntity*> folder = folderEntityOf(*found->entry[side], side);
        const auto place =
            folder ? byPlace.find({*folder, valueOf(*found->entry[side], u"X-VOSSA-TYPE"_qs)})
                   : byPlace.end();
        if (place != byPlace.end() && !moves.freshEntities.contains(*folder))
            place->fresh.push_back(found);
    }
    bool paired = false;
    for (const Renames& place : std::as_const(byPlace)) {
        for (const auto& [moved, found] : renamedPairs(moves, place.gone, place.fresh, side)) {
            // Either may have been found in the meantime, inside a folder renamed before.
            const QString key = itemKey(*moved->entry[side]);
            if (!moves.freshEntities.contains(found) || !moves.gone.contains(key, moved))
                continue;
            takeMove(moves, *moved, *found, side);
            pairInPlace(moves, side);
            paired = true;
        }
    }
    return paired;
}

std::vector<std::pair<CEntity*, CEntity*>> CShadow::renamedPairs(const MovedBookmarks& moves,
                                                                 const std::vector<CEntity*>& gone,
                                                                 const std::vector<CEntity*>& fresh,
                                                                 int side) const
{
    if (gone.empty() || fresh.empty())
        return {};
    // The only folder that went from a folder is the one that came there under a new name,
    // unless it went with what it held: the user deleted it and made another.
    if (gone.size() == 1 && fresh.size() == 1) {
        if (!holdsSomethingThatWasIn(moves, *fresh.front(), *gone.front(), side))
            return {};
        return {{gone.front(), fresh.front()}};
    }
    // Of several, a folder is the one that holds the same, where no other holds that.
    return pairsByContents(moves, gone, fresh, side, false);
}

bool CShadow::holdsSomethingThatWasIn(const MovedBookmarks& moves, const CEntity& fresh,
                                      const CEntity& gone, int side) const
{
    const QList<CEntity*> held = moves.knownByParent.values(uidOf(*gone.entry[side]));
    if (held.isEmpty())
        return true;
    QSet<QString> items;
    for (const CEntity* child : held)
        items.insert(itemKey(*child->entry[side]));
    for (const CEntity* child : moves.freshByParent.values(uidOf(*fresh.entry[side]))) {
        if (items.contains(itemKey(*child->entry[side])))
            return true;
    }
    return false;
}

bool CShadow::pairMovedAndRenamedFolders(MovedBookmarks& moves, int side)
{
    std::vector<CEntity*> gone;
    for (CEntity* folder : std::as_const(moves.gone)) {
        if (!holdsNothing(*folder->entry[side]))
            gone.push_back(folder);
    }
    std::vector<CEntity*> fresh;
    for (CEntity* found : moves.fresh) {
        const std::optional<const CEntity*> folder =
            moves.freshEntities.contains(found) && !holdsNothing(*found->entry[side])
                ? folderEntityOf(*found->entry[side], side)
                : std::nullopt;
        if (folder && !moves.freshEntities.contains(*folder))
            fresh.push_back(found);
    }
    bool paired = false;
    for (const auto& [moved, found] : pairsByContents(moves, gone, fresh, side, true)) {
        if (!moves.freshEntities.contains(found)
            || !moves.gone.contains(itemKey(*moved->entry[side]), moved))
            continue;
        takeMove(moves, *moved, *found, side);
        pairInPlace(moves, side);
        paired = true;
    }
    return paired;
}

std::vector<std::pair<CEntity*, CEntity*>>
CShadow::pairsByContents(const MovedBookmarks& moves, const std::vector<CEntity*>& gone,
                         const std::vector<CEntity*>& fresh, int side, bool heldOnly) const
{
    // Each folder by its kind and what it holds, by what each item is, with `children`, the
    // side's entries by the key of their folder.
    const auto byContents = [side, heldOnly](const std::vector<CEntity*>& folders,
                                             const QMultiHash<QString, CEntity*>& children) {
        QMultiHash<QString, CEntity*> found;
        for (CEntity* folder : folders) {
            const CEntry& entry = *folder->entry[side];
            const QList<CEntity*> held = children.values(uidOf(entry));
            if (heldOnly && held.isEmpty())
                continue;
            found.insert(valueOf(entry, u"X-VOSSA-TYPE"_qs) + u'\n' + contentsOf(held, side),
                         folder);
        }
        return found;
    };
    const QMultiHash<QString, CEntity*> goneByContents = byContents(gone, moves.knownByParent);
    const QMultiHash<QString, CEntity*> freshByContents = byContents(fresh, moves.freshByParent);
    std::vector<std::pair<CEntity*, CEntity*>> pairs;
    for (auto it = goneByContents.cbegin(); it != goneByContents.cend(); ++it) {
        if (goneByContents.count(it.key()) == 1 && freshByContents.count(it.key()) == 1)
            pairs.emplace_back(it.value(), freshByContents.value(it.key()));
    }
    return pairs;
}

void CShadow::takeMove(MovedBookmarks& moves, CEntity& moved, CEntity& found, int side)
{
    const CEntry& report = *found.entry[side];
    moves.gone.remove(itemKey(*moved.entry[side]), &moved);
    moves.freshByKey.remove(itemKey(report), &found);
    moves.freshEntities.remove(&found);
    moves.freshByParent.remove(valueOf(report, kParentUid), &found);
    moves.knownByParent.remove(valueOf(*moved.entry[side], kParentUid), &moved);
    const QString to = uidOf(report);
    takeMovedReport(moved, found, side, moves.knownByParent);
    moves.knownByParent.insert(valueOf(*moved.entry[side], kParentUid), &moved);
    // What the folder holds stands in it under its new key: it can be found now.
    for (CEntity* child : moves.freshByParent.values(to))
        moves.inPlace.push_back(child);
}

void CShadow::takeMovedReport(CEntity& moved, CEntity& found, int side,
                              QMultiHash<QString, CEntity*>& knownByParent)
{
    CEntry& stored = *moved.entry[side];
    const bool samePlace = inOneFolder(stored, *found.entry[side], side);
    forget(found);
    std::unique_ptr<CEntry> report = std::move(found.entry[side]);
    found.entry[1 - side].reset();

    const QString from = uidOf(stored);
    const QString to = uidOf(*report);
    unmap(side, kBookmarks, stored);
    stored.GetUid()->SetValue(to);
    stored.GetUid()->UpdateHash();
    m_uidMap[side][kBookmarks]->insert(to, &stored);
    repointChildren(side, stored, from, to, &knownByParent);

    // What a folder holds keeps its place in it: its new parent path and key only follow the
    // folder's own move, which goes over as such. An item that went elsewhere is a change, as
    // is any other line that the side gave anew, as the new name of a renamed folder.
    if (samePlace)
        takePlacement(*report->GetData(), *stored.GetData());
    if (samePlace
        && linesBesidePlacement(*report->GetData()) == linesBesidePlacement(*stored.GetData())) {
        stored.SetData(unflaggedCopyOf(*report->GetData()));
        stored.SetAction(kSrc);
    } else {
        report->SetAction(kSrc);
        mergeReport(*report, stored, side, nullptr);
        stored.SetAction(kAmd);
    }
    stored.GetData()->UpdateHash();
    stored.SetNew(1);
    m_dirty = true;
}

} // namespace synch
