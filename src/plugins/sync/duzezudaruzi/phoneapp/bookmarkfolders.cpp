// Bookmark records and their folders for the phone: folder commands, the parents that the
// phone knows or learns in this synchronisation, and the pass of the end call that links the
// parents that could only be found later.

#include "bookmarkfolders.h"

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/session/entrystatus.h"
#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/objects/itemobject.h"
#include "syncml/omads/omaemailobject.h"
#include "syncml/omads/omaxmlparser.h"

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"

#include <QSet>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CSyncMLFolderInfo;
using syncmodel::CSyncMLHierarchyFolders;
using syncmodel::CvProperty;

const QString kRoot = u"/"_qs;
const QString kFeedRoot = u"50000"_qs;
const QString kRootPath = u"\\"_qs;
const QString kFolderType = u"FOLDER"_qs;
const QString kFeedFolderType = u"RSS_FOLDER"_qs;
constexpr std::int16_t kBookmarkDataType = 5;
// Both marks are indexes into a folder's `Working` array. The pending mark is set on folders added
// in this synchronisation, the deleted mark on folders whose deletion was passed on.
constexpr int kPendingMark = 0;
constexpr int kDeletedMark = 1;

// The match is exact and case-sensitive; a missing or different type ends as `kNone`, which
// `PlaceTargetParent` handles by searching both trees.
BookmarkKind kindOf(const QString& type)
{
    if (type == u"FOLDER")
        return BookmarkKind::kFolder;
    if (type == u"RSS_FOLDER")
        return BookmarkKind::kFeedFolder;
    if (type == u"BOOKMARK")
        return BookmarkKind::kBookmark;
    if (type == u"RSS_FEED")
        return BookmarkKind::kFeed;
    return BookmarkKind::kNone;
}

// Accepts null, so the result of a `FindByUID` can be passed in directly; an unknown folder counts
// as not pending.
bool isPending(const CSyncMLFolderInfo* folder)
{
    return folder && folder->Working[kPendingMark] != 0;
}

// "\A\B\\" becomes "\A\B", while a lone "\" stays, since that is the path of the top.
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

/// A folder added in this synchronisation, known by its local name until the phone answers. It
/// goes ahead of the folders known before it, so that a path that names it and an older folder
/// of the same name finds the newer.
void registerFolder(CSyncMLHierarchyFolders& folders, const QString& localId, const QString& name,
                    const QString& parent, const QString& type)
{
    auto folder = std::make_unique<CSyncMLFolderInfo>();
    folder->FolderUID = localId;
    folder->FolderName = name;
    folder->ParentUID = parent;
    folder->FolderType = type;
    folder->Working[kPendingMark] = 1;
    folders.AddAtHead(std::move(folder));
}

} // namespace

// Reads the four properties in one pass and stops once each has been seen. With two titles, the
// second replaces the first if it comes before the last missing property, and is not read if it
// comes after. A property that is present but empty still counts as seen, which is why `hasTitle`
// is kept apart from the title.
BookmarkPlace PlaceOfBookmark(const CEntry& record)
{
    BookmarkPlace place;
    bool type = false;
    bool path = false;
    bool parent = false;
    for (const auto& property : record.GetData()->Properties()) {
        const QString& name = property->GetName();
        if (name == u"X-VOSSA-TYPE") {
            place.type = property->GetValue();
            type = true;
        } else if (name == u"TITLE") {
            place.title = property->GetValue();
            place.hasTitle = true;
        } else if (name == u"X-VOSSA-PARENTPATH") {
            place.parentPath = property->GetValue();
            path = true;
        } else if (name == u"X-VOSSA-PARENT-UID") {
            place.parentUid = property->GetValue();
            parent = true;
        }
        if (type && place.hasTitle && path && parent)
            break;
    }
    place.kind = kindOf(place.type);
    return place;
}

// Looks at the first type property alone, whereas `PlaceOfBookmark` can end up with a later one.
QString BookmarkMetaType(const CEntry& record)
{
    const CvProperty* type = record.GetData()->Find(u"X-VOSSA-TYPE"_qs);
    switch (type ? kindOf(type->GetValue()) : BookmarkKind::kNone) {
    case BookmarkKind::kFolder:
    case BookmarkKind::kFeedFolder:
        return u"application/vnd.omads-folder+xml"_qs;
    case BookmarkKind::kBookmark:
    case BookmarkKind::kFeed:
        return u"text/x-vbookmark"_qs;
    case BookmarkKind::kNone:
        break;
    }
    return {};
}

// The session owns both trees. With `create` the result is never null; without it, null means that
// nothing has yet needed a tree of that kind.
CSyncMLHierarchyFolders* HierarchyFor(CSMLSyncSession& session, bool feed, bool create)
{
    std::unique_ptr<CSyncMLHierarchyFolders>& folders =
        feed ? session.m_pRssFolders : session.m_pFolders;
    if (!folders && create)
        folders = std::make_unique<CSyncMLHierarchyFolders>();
    return folders.get();
}

QByteArray FolderDocument(const QString& name)
{
    syncml::COMAFolderObject folder;
    folder.SetFolderName(name);
    syncml::COMAXMLParser parser(nullptr);
    syncmodel::CByteStream content;
    // A failed write and an empty one look the same to the caller: an empty document, without even
    // the enclosing element.
    if (folder.WriteContent(&content, false, &parser, nullptr) < 0 || content.IsEmpty())
        return {};
    return "<Folder>"
           + QByteArray(reinterpret_cast<const char*>(content.GetData()), content.GetLength())
           + "</Folder>";
}

// Enters an added folder in its tree so that later records can name it as their parent. A known
// parent identifier wins; an unknown one falls through to the parent path, and without a path the
// folder goes to the top. The new folder takes its parent's type, or its own at the top. `item` is
// told when the parent itself still waits for the phone's identifier.
void CSynchApp2::RegisterNewFolder(const BookmarkPlace& place, const QString& localId,
                                   syncml::CSMLItemObject& item)
{
    CSyncMLHierarchyFolders& folders =
        *HierarchyFor(*m_pSyncSession, place.kind == BookmarkKind::kFeedFolder, true);
    folders.CreateList();
    if (!place.parentUid.isEmpty()) {
        if (const CSyncMLFolderInfo* parent = folders.FindByUID(place.parentUid)) {
            // The old mark is kept by the "or": this step can raise the pending mark but never
            // clears one set earlier.
            item.SetParentPendingMark(item.GetParentPendingMark() || isPending(parent));
            registerFolder(folders, localId, place.title, place.parentUid, parent->FolderType);
            return;
        }
    }
    if (!place.parentPath.isEmpty()) {
        if (place.parentPath != kRootPath) {
            // For a path other than "\", getting the root back means that the path was not found.
            const QString found =
                folders.ResolvePathFrom(withoutTrailingSeparators(place.parentPath), kRoot, false);
            const CSyncMLFolderInfo* parent = found != kRoot ? folders.FindByUID(found) : nullptr;
            if (parent) {
                item.SetParentPendingMark(item.GetParentPendingMark() || isPending(parent));
                registerFolder(folders, localId, place.title, found, parent->FolderType);
            }
            // A folder whose path leads nowhere is not entered at all. Falling through to the code
            // below would record it at the top, under a parent that it does not have.
            return;
        }
        // Another folder of that name at the top is another folder all the same: unknown here,
        // the phone's answer to its Add would name nothing, and it would be added on every run.
        if (!folders.FindByUID(localId))
            registerFolder(folders, localId, place.title, kRoot, place.type);
        return;
    }
    // A folder of the same title is a reason to skip just when it is at the top and has this very
    // local name; otherwise the new folder is entered beside it.
    const CSyncMLFolderInfo* same = folders.FindByName(place.title);
    if (same && same->ParentUID == kRoot && same->FolderUID == localId)
        return;
    registerFolder(folders, localId, place.title, kRoot, place.type);
}

void CSynchApp2::RegisterBookmarkParent(const BookmarkPlace& place)
{
    // Both the identifier and a path below the top are needed, because the tree entry is made from
    // the pair.
    if (place.parentUid.isEmpty() || place.parentPath.isEmpty() || place.parentPath == kRootPath)
        return;
    // The parent holds the record, so it is a folder of the record's tree whatever the record
    // is; folders added in it later take its type, and the phone's answers name it.
    const bool feed = place.isFeed();
    CSyncMLHierarchyFolders& folders = *HierarchyFor(*m_pSyncSession, feed, true);
    folders.AddFolder(place.parentUid, place.parentPath, feed ? kFeedFolderType : kFolderType);
}

namespace {

/// The parent that a folder's Replace names: its parent identifier, else the folder of its parent
/// path; empty when it names none that the hierarchy knows.
QString replacedParent(CSyncMLHierarchyFolders& folders, const BookmarkPlace& place)
{
    if (!place.parentUid.isEmpty())
        return place.parentUid;
    // The two trees have different tops: "50000" for feed folders and "/" for the others.
    if (place.parentPath == kRootPath)
        return place.kind == BookmarkKind::kFeedFolder ? kFeedRoot : kRoot;
    if (place.parentPath.isEmpty())
        return {};
    const QString found = folders.ResolvePathFrom(place.parentPath, kRoot, false);
    // The root here stands for a path that was not found, so it is turned into the empty answer; a
    // real move to the top was dealt with above.
    return found == kRoot ? QString() : found;
}

/// Whether the folder `uid` is `parent` or holds it at some depth. Parents that already go
/// round a loop end the walk.
bool holdsOrIs(CSyncMLHierarchyFolders& folders, const QString& uid, const QString& parent)
{
    // The walk climbs from `parent` towards the top. If C lies in B and B in A, asking whether A
    // holds C visits C, B and then A, and answers true. An ancestor that the tree does not know,
    // or one met twice, ends it with false.
    QSet<QString> passed;
    for (QString id = parent; !id.isEmpty() && id != kRoot && id != kFeedRoot;) {
        if (id == uid)
            return true;
        if (passed.contains(id))
            return false;
        passed.insert(id);
        const CSyncMLFolderInfo* step = folders.FindByUID(id);
        if (!step)
            return false;
        id = step->ParentUID;
    }
    return false;
}

} // namespace

// Stops a Replace from moving a folder into itself or into one of its own subfolders. The place
// then gets the parent that the tree has on record, and true tells the caller that it was changed.
// `UpdateReplacedFolder` makes no such check, so this has to run before it, while the tree still
// holds the old parent.
bool CSynchApp2::KeepFolderOutOfItself(BookmarkPlace& place, const QString& uid)
{
    CSyncMLHierarchyFolders* folders =
        HierarchyFor(*m_pSyncSession, place.kind == BookmarkKind::kFeedFolder, false);
    const CSyncMLFolderInfo* folder = folders ? folders->FindByUID(uid) : nullptr;
    if (!folder || !holdsOrIs(*folders, uid, replacedParent(*folders, place)))
        return false;
    place.parentUid = folder->ParentUID;
    // With the path gone, the restored identifier is the one parent that the place still names; a
    // leftover path would be taken again if that identifier were empty.
    place.parentPath.clear();
    return true;
}

void CSynchApp2::UpdateReplacedFolder(const BookmarkPlace& place, const QString& uid)
{
    CSyncMLHierarchyFolders* folders =
        HierarchyFor(*m_pSyncSession, place.kind == BookmarkKind::kFeedFolder, false);
    CSyncMLFolderInfo* folder = folders ? folders->FindByUID(uid) : nullptr;
    if (!folder)
        return;
    const QString parent = replacedParent(*folders, place);
    // A Replace may carry just part of the record: without a usable parent the folder stays where
    // it is, and without a title it keeps its name. A title that is present but empty does replace
    // the name.
    folders->SetPlace(*folder, parent.isEmpty() ? folder->ParentUID : parent,
                      place.hasTitle ? place.title : folder->FolderName);
}

// Decides the parent that the command names and writes it to both the item and the status object.
// An identifier is taken as given, even if no tree knows it. A path is looked up and also stored
// in `change`, so that `LinkFolderParents` can try again when it is not resolved now. With
// neither, the target is the root, marked unresolved, and no path is stored here for a later try.
void CSynchApp2::PlaceTargetParent(const BookmarkPlace& place, syncml::CSMLItemObject& item,
                                   CEntryStatusObject& change)
{
    QString target = kRoot;
    bool resolved = false;
    if (!place.parentUid.isEmpty()) {
        target = place.parentUid;
        resolved = true;
        // A folder added in this synchronisation is named by its local name: the record waits
        // for the phone's own identifier of it, as one whose path found that folder does.
        if (CSyncMLHierarchyFolders* folders = HierarchyFor(*m_pSyncSession, place.isFeed(), false))
            item.SetParentPendingMark(item.GetParentPendingMark()
                                      || isPending(folders->FindByUID(target)));
    } else if (!place.parentPath.isEmpty()) {
        change.m_strParentPath = place.parentPath;
        if (place.parentPath == kRootPath) {
            if (place.isFeed())
                target = kFeedRoot;
            resolved = true;
        } else {
            CSyncMLHierarchyFolders* folders = nullptr;
            QString found = kRoot;
            // Without a known type the record could belong to either tree, so the bookmark folders
            // are searched first and the feed folders just when that gives no known folder.
            if (place.kind == BookmarkKind::kNone) {
                folders = HierarchyFor(*m_pSyncSession, false, false);
                found = folders ? folders->ResolvePathFrom(place.parentPath, kRoot, false) : kRoot;
                if (!folders || !folders->FindByUID(found)) {
                    folders = HierarchyFor(*m_pSyncSession, true, false);
                    found =
                        folders ? folders->ResolvePathFrom(place.parentPath, kRoot, false) : kRoot;
                }
            } else {
                folders = HierarchyFor(*m_pSyncSession, place.isFeed(), false);
                if (folders)
                    found = folders->ResolvePathFrom(place.parentPath,
                                                     place.isFeed() ? kFeedRoot : kRoot, false);
            }
            if (folders) {
                target = found;
                if (const CSyncMLFolderInfo* parent = folders->FindByUID(found)) {
                    // A parent that was deleted in this synchronisation is still written as the
                    // target, but stays unresolved, which leaves the command open for the later
                    // linking pass.
                    resolved = !parent->Working[kDeletedMark];
                    item.SetParentPendingMark(item.GetParentPendingMark() || isPending(parent));
                }
            }
        }
    }
    item.SetTargetParentLocURI(target);
    change.m_bParentResolved = resolved ? 1 : 0;
    change.m_strParentID = target;
    change.m_strPhoneParentID = target;
    change.m_bRssEntry = place.isFeed() ? 1 : 0;
}

// The folder stays in its tree with a mark, so that a path can still find it and
// `PlaceTargetParent` can see that it is going. A folder or tree that is not known is passed over.
void CSynchApp2::MarkDeletedFolder(const CEntry& record)
{
    const CvProperty* type = record.GetData()->Find(u"X-VOSSA-TYPE"_qs);
    const BookmarkKind kind = type ? kindOf(type->GetValue()) : BookmarkKind::kNone;
    const QString uid = record.GetUid() ? record.GetUid()->GetValue() : QString();
    CSyncMLHierarchyFolders* folders =
        HierarchyFor(*m_pSyncSession, kind == BookmarkKind::kFeedFolder, false);
    if (CSyncMLFolderInfo* folder = folders ? folders->FindByUID(uid) : nullptr)
        folder->Working[kDeletedMark] = 1;
}

// Tries once more to find the parents of the commands that are still open, and returns whether at
// least one was linked. Commands without a status object, already resolved, or without a stored
// path are skipped. The session must be set, since the trees are taken from it.
bool CSynchApp2::LinkFolderParents(syncmodel::CXMLObjectArray& commands)
{
    bool changed = false;
    for (const auto& object : commands) {
        auto* command = dynamic_cast<syncml::CSMLARDBaseObject*>(object.get());
        CEntryStatusObject* change = command ? command->GetEntryStatus() : nullptr;
        if (!change || change->m_bParentResolved || change->m_strParentPath.isEmpty())
            continue;
        CSyncMLHierarchyFolders* folders =
            HierarchyFor(*m_pSyncSession, change->m_bRssEntry != 0, false);
        if (!folders)
            continue;
        const QString found = folders->ResolvePathFrom(change->m_strParentPath, kRoot, true);
        if (found.isEmpty() || found == kRoot)
            continue;
        // The first item carries the parent. A command without items stays unresolved and does not
        // count as a change, so it cannot keep the caller's loop running.
        if (command->GetItems() && command->GetItems()->GetSize() > 0) {
            syncml::CSMLItemObject& item = *command->GetItems()->GetAt(0);
            item.SetTargetParentLocURI(found);
            item.SetParentPendingMark(item.GetParentPendingMark()
                                      || isPending(folders->FindByUID(found)));
            // This mark keeps the command out of later passes. Each command can therefore report a
            // change once at most, which is what makes the loop in `LinkPendingParents` end.
            change->m_bParentResolved = 1;
            // The answer for the synchronizer names the folder that the record went to.
            change->m_strParentID = found;
            change->m_strPhoneParentID = found;
            changed = true;
        }
        if (change->m_bFolderFlag) {
            // A folder added here is known by its local name until the phone answers.
            const QString& id =
                change->m_strEntryID.isEmpty() ? change->m_strLocalID : change->m_strEntryID;
            // Moving the folder in the tree as well lets paths that run through it be found. Say
            // the tree knows B and a command puts it into "\A": once that is done, a record
            // waiting for "\A\B" can be linked.
            if (CSyncMLFolderInfo* folder = folders->FindByUID(id))
                folders->SetPlace(*folder, found, folder->FolderName);
        }
    }
    return changed;
}

void CSynchApp2::LinkPendingParents()
{
    // The helpers called below work on `m_pSyncSession`, so it is pointed at the bookmark session
    // first. Without a session, or with neither tree, there is nothing to link against.
    m_pSyncSession = FindSyncSession(kBookmarkDataType);
    if (!m_pSyncSession || (!m_pSyncSession->m_pFolders && !m_pSyncSession->m_pRssFolders))
        return;
    bool changed = true;
    // Repeats until a whole round links nothing, because a folder moved by one array can complete
    // a path wanted by an earlier one. An Add below a folder that a Replace moves, for instance,
    // is linked in the second round.
    while (changed) {
        changed = LinkFolderParents(m_pSyncSession->m_OutgoingHierarchyAddArray);
        // The call stands left of the "or" so that it runs even when `changed` is already true;
        // the other way round, the remaining arrays would be skipped in that round.
        changed = LinkFolderParents(m_pSyncSession->m_OutgoingAddArray) || changed;
        changed = LinkFolderParents(m_pSyncSession->m_OutgoingReplaceArray) || changed;
    }
}

} // namespace duzezudaruzi
