#include "syncmodel/setup/devinfrecords.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace syncmodel {
namespace {

const QString kRoot = u"/"_qs;
constexpr QChar kSeparator = u'\\';
constexpr int kMarkB = 1;

/// Puts the position among the sorted positions, once.
void insertPosition(std::vector<int>& positions, int kept)
{
    const auto at = std::lower_bound(positions.begin(), positions.end(), kept);
    if (at == positions.end() || *at != kept)
        positions.insert(at, kept);
}

/// The path without its leading backslashes.
QString withoutLeadingSeparators(const QString& path)
{
    qsizetype start = 0;
    while (start < path.size() && path[start] == kSeparator)
        ++start;
    return path.mid(start);
}

/// The next segment of a path; the rest loses it and its backslash.
QString takeSegment(QString& rest)
{
    const qsizetype end = rest.indexOf(kSeparator);
    QString segment = end < 0 ? rest : rest.left(end);
    rest = end < 0 ? QString() : rest.mid(end + 1);
    return segment;
}

} // namespace

/// Positions in the list, in list order, by identifier, by parent, and by parent and name. A
/// position is kept less the number of folders put at the head since, so that those move none of
/// the others.
struct CSyncMLFolders::Index
{
    const CBaseSetupArray* list = nullptr;
    int indexed = 0;
    int atHead = 0;
    QHash<QString, std::vector<int>> byUid;
    QHash<QString, std::vector<int>> byParent;
    QHash<std::pair<QString, QString>, std::vector<int>> byParentAndName;

    int position(int kept) const { return kept + atHead; }
    int kept(int position) const { return position - atHead; }
};

CSyncMLFolders::CSyncMLFolders() = default;

CSyncMLFolders::~CSyncMLFolders() = default;

int CSyncMLFolders::Reset()
{
    Folders.reset();
    Reindex();
    return 0;
}

HRESULT CSyncMLFolders::CreateList()
{
    return syncmodel::CreateList(Folders);
}

void CSyncMLFolders::Reindex()
{
    m_index.reset();
}

CSyncMLFolderInfo* CSyncMLFolders::folderAt(int position) const
{
    return Folders ? Folders->GetAt<CSyncMLFolderInfo>(position) : nullptr;
}

CSyncMLFolders::Index& CSyncMLFolders::index()
{
    const int size = Folders ? Folders->GetSize() : 0;
    if (!m_index || m_index->list != Folders.get() || m_index->indexed > size) {
        m_index = std::make_unique<Index>();
        m_index->list = Folders.get();
    }
    // Records appended since the last lookup join the index in their order.
    for (; m_index->indexed < size; ++m_index->indexed) {
        const CSyncMLFolderInfo* folder = folderAt(m_index->indexed);
        if (!folder)
            continue;
        const int kept = m_index->kept(m_index->indexed);
        m_index->byUid[folder->FolderUID].push_back(kept);
        m_index->byParent[folder->ParentUID].push_back(kept);
        m_index->byParentAndName[{folder->ParentUID, folder->FolderName}].push_back(kept);
    }
    return *m_index;
}

void CSyncMLFolders::SetPlace(CSyncMLFolderInfo& folder, const QString& parentUid,
                              const QString& name)
{
    Index& known = index();
    const auto sameUid = known.byUid.constFind(folder.FolderUID);
    folder.ParentUID = parentUid;
    folder.FolderName = name;
    if (sameUid == known.byUid.cend())
        return;
    // The entry under the old name and parent stays, and lookups pass it over: the folder no
    // longer bears them.
    for (int kept : *sameUid) {
        if (folderAt(known.position(kept)) != &folder)
            continue;
        insertPosition(known.byParent[parentUid], kept);
        insertPosition(known.byParentAndName[{parentUid, name}], kept);
        return;
    }
}

void CSyncMLFolders::AddAtHead(std::unique_ptr<CSyncMLFolderInfo> folder)
{
    CreateList();
    Index& known = index();
    ++known.atHead;
    ++known.indexed;
    const int kept = known.kept(0);
    std::vector<int>& sameUid = known.byUid[folder->FolderUID];
    sameUid.insert(sameUid.begin(), kept);
    std::vector<int>& sameParent = known.byParent[folder->ParentUID];
    sameParent.insert(sameParent.begin(), kept);
    std::vector<int>& sameName = known.byParentAndName[{folder->ParentUID, folder->FolderName}];
    sameName.insert(sameName.begin(), kept);
    Folders->Prepend(std::move(folder));
}

CSyncMLFolderInfo* CSyncMLFolders::FindByUID(const QString& uid)
{
    const auto found = index().byUid.constFind(uid);
    if (found == index().byUid.cend())
        return nullptr;
    for (int kept : *found) {
        CSyncMLFolderInfo* folder = folderAt(index().position(kept));
        if (folder && folder->FolderUID == uid)
            return folder;
    }
    return nullptr;
}

CSyncMLFolderInfo* CSyncMLFolders::FindByType(const QString& type) const
{
    for (int i = 0; Folders && i < Folders->GetSize(); ++i) {
        CSyncMLFolderInfo* folder = folderAt(i);
        if (folder && folder->FolderType.compare(type, Qt::CaseInsensitive) == 0)
            return folder;
    }
    return nullptr;
}

CSyncMLFolderInfo* CSyncMLFolders::FindByName(const QString& name) const
{
    for (int i = 0; Folders && i < Folders->GetSize(); ++i) {
        CSyncMLFolderInfo* folder = folderAt(i);
        if (folder && folder->FolderName.compare(name, Qt::CaseInsensitive) == 0)
            return folder;
    }
    return nullptr;
}

HRESULT CSyncMLFolders::AddFolder(const QString& uid, const QString& path, const QString& type)
{
    if (FindByUID(uid))
        return 0;
    if (CreateList() < 0)
        return 0;
    QString rest = withoutLeadingSeparators(path);
    auto folder = std::make_unique<CSyncMLFolderInfo>();
    folder->FolderUID = uid;
    folder->FolderName = takeSegment(rest);
    folder->ParentUID = kRoot;
    folder->FolderType = type;
    Folders->Add(std::move(folder));
    return 0;
}

QString CSyncMLFolders::ResolvePath(const QString& path)
{
    return ResolvePathFrom(path, kRoot, false);
}

QString CSyncMLFolders::ResolvePathFrom(const QString& path, const QString& parentUid,
                                        bool skipMarked)
{
    if (!Folders || Folders->GetSize() == 0)
        return kRoot;

    QString parent = parentUid;
    QString rest = withoutLeadingSeparators(path);
    while (!rest.isEmpty()) {
        const QString segment = takeSegment(rest);
        const auto found = index().byParentAndName.constFind({parent, segment});
        if (found == index().byParentAndName.cend())
            continue;
        for (int kept : *found) {
            const CSyncMLFolderInfo* folder = folderAt(index().position(kept));
            if (!folder || folder->FolderName != segment || folder->ParentUID != parent)
                continue;
            if (skipMarked && folder->Working[kMarkB])
                continue;
            parent = folder->FolderUID;
            if (rest.isEmpty())
                return parent;
            break;
        }
    }
    return kRoot;
}

QString CSyncMLFolders::GetPath(const QString& uid)
{
    QString path;
    QString current = uid;
    QSet<QString> seen;
    while (!current.isEmpty() && current != kRoot && !seen.contains(current)) {
        seen.insert(current);
        const CSyncMLFolderInfo* folder = FindByUID(current);
        if (!folder)
            break;
        path = kSeparator + folder->FolderName + path;
        current = folder->ParentUID;
    }
    return path.isEmpty() ? QString(kSeparator) : path;
}

HRESULT CSyncMLFolders::ReplaceUID(const QString& oldUid, const QString& newUid)
{
    if (oldUid == newUid)
        return 0;
    Index& known = index();
    // The folders of the identifier, and those of other identifiers that it holds, as they stand
    // before any of them changes.
    std::vector<int> renamed;
    for (int kept : known.byUid.value(oldUid)) {
        const CSyncMLFolderInfo* folder = folderAt(known.position(kept));
        if (folder && folder->FolderUID == oldUid)
            renamed.push_back(kept);
    }
    std::vector<int> held;
    for (int kept : known.byParent.value(oldUid)) {
        const CSyncMLFolderInfo* folder = folderAt(known.position(kept));
        if (folder && folder->ParentUID == oldUid && folder->FolderUID != oldUid)
            held.push_back(kept);
    }
    // The entries under the old identifier stay, and lookups pass them over.
    for (int kept : renamed) {
        folderAt(known.position(kept))->FolderUID = newUid;
        insertPosition(known.byUid[newUid], kept);
    }
    for (int kept : held) {
        CSyncMLFolderInfo* folder = folderAt(known.position(kept));
        folder->ParentUID = newUid;
        insertPosition(known.byParent[newUid], kept);
        insertPosition(known.byParentAndName[{newUid, folder->FolderName}], kept);
    }
    return 0;
}

} // namespace syncmodel
