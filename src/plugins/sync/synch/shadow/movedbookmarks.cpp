// Bookmarks and folders of a store whose keys are their paths: a move or a rename of a folder
// gives the folder, and all that it holds, new keys. The run finds each again under its new key,
// so that the other side gets the move, and nothing of the folder's contents is deleted there.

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

bool isSettled(const CEntry& entry)
{
    return entry.GetAction() == kSrc || entry.GetAction() == kShd;
}

} // namespace

bool CShadow::keysArePaths(int side) const
{
    return m_setup->GetApplicationKey(side, kBookmarks) == u"PINDLE"
           && (m_setup->GetBookmarkBrowser() & 0xFFFF) == 1;
}

void CShadow::repointChildren(int side, const CEntry& folder, const QString& from,
                              const QString& to)
{
    // Each call looks at every entry: a bookmark, which holds nothing, spares the look, so that
    // a folder moved with thousands of bookmarks costs one look, not one for each of them.
    if (from.isEmpty() || from == to || holdsNothing(folder))
        return;
    for (const auto& owned : m_entities) {
        CEntry* entry = owned->type == kBookmarks ? owned->entry[side].get() : nullptr;
        CvProperty* parent =
            entry && entry->GetData() ? entry->GetData()->Find(kParentUid) : nullptr;
        if (!parent || parent->GetValue() != from)
            continue;
        parent->SetValue(to);
        parent->UpdateHash();
        entry->GetData()->UpdateHash();
        m_dirty = true;
    }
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
    // A slow run merges each side's whole report by rules of its own, and deletes nothing.
    if (isSlow(kBookmarks))
        return;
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
        if (entity.type != kBookmarks || !entity.hasBothEntries())
            continue;
        const CEntry& mine = *entity.entry[side];
        const CEntry& theirs = *entity.entry[1 - side];
        if (mine.IsNew() == 0 && isSettled(mine) && !uidOf(mine).isEmpty()
            && !uidOf(theirs).isEmpty() && !m_handedOver.contains(&mine)
            && !m_amendmentsSent.contains(&mine)) {
            moves.gone.insert(itemKey(mine), &entity);
        } else if (mine.IsNew() != 0 && mine.GetAction() == kIns && uidOf(theirs).isEmpty()) {
            moves.fresh.push_back(&entity);
            moves.freshByKey.insert(itemKey(mine), &entity);
            moves.freshEntities.insert(&entity);
        }
    }
    if (moves.gone.isEmpty())
        return;
    // What a moved or renamed folder holds stands in it still: it is found once the folder is.
    // An item found in another folder is taken for one moved there only after that.
    while (pairInPlace(moves, side) || pairOneMovedAway(moves, side)) {
    }
}

bool CShadow::pairInPlace(MovedBookmarks& moves, int side)
{
    bool paired = false;
    for (bool again = true; again;) {
        again = false;
        for (CEntity*& found : moves.fresh) {
            if (!found)
                continue;
            const QString key = itemKey(*found->entry[side]);
            for (CEntity* candidate : moves.gone.values(key)) {
                if (inOneFolder(*candidate->entry[side], *found->entry[side], side)) {
                    takeMove(moves, *candidate, found, key, side);
                    again = paired = true;
                    break;
                }
            }
        }
    }
    return paired;
}

bool CShadow::pairOneMovedAway(MovedBookmarks& moves, int side)
{
    for (CEntity*& found : moves.fresh) {
        if (!found)
            continue;
        const QString key = itemKey(*found->entry[side]);
        const std::optional<const CEntity*> folder = folderEntityOf(*found->entry[side], side);
        // What a folder new on the side holds may be what a moved folder held.
        if (!folder || moves.freshEntities.contains(*folder) || moves.gone.count(key) != 1
            || moves.freshByKey.count(key) != 1)
            continue;
        takeMove(moves, *moves.gone.value(key), found, key, side);
        return true;
    }
    return false;
}

void CShadow::takeMove(MovedBookmarks& moves, CEntity& moved, CEntity*& found, const QString& key,
                       int side)
{
    moves.gone.remove(key, &moved);
    moves.freshByKey.remove(key, found);
    moves.freshEntities.remove(found);
    takeMovedReport(moved, *found, side);
    found = nullptr;
}

void CShadow::takeMovedReport(CEntity& moved, CEntity& found, int side)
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
    repointChildren(side, stored, from, to);

    // What a folder holds keeps its place in it: its new parent path and key only follow the
    // folder's own move, which goes over as such. An item that went elsewhere is a change.
    if (samePlace) {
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
