/*
 * Serves the feed interfaces from a list that is loaded afresh for each operation. Folder and feed
 * objects hold only a path, with backslashes between names and an empty path for the root, so they
 * share no nodes. Changes go through changeList, which loads, changes and saves in one call. An
 * object follows its own rename or move, but other objects for the same node keep the old path and
 * no longer find it.
 */
#include "feedobjects.h"

#include "browser/feeds/store/feedlist.h"

namespace feedstore {

using feeds::HRESULT;

namespace {

constexpr HRESULT kOk = 0;
constexpr HRESULT kFailed = HRESULT(0x80004005u);

template<typename Interface, typename Object>
HRESULT handOut(Object* object, Interface** result)
{
    // This reference belongs to the caller, who must release it.
    object->addRef();
    *result = object;
    return kOk;
}

/// Runs a change on the list and saves it: the change's result, or a failure when the list cannot
/// be read or written.
template<typename Change>
HRESULT changeList(Change change)
{
    std::optional<FeedList> list = FeedList::Load();
    if (!list)
        return kFailed;
    const HRESULT result = change(*list);
    // A refused change is not saved, so whatever it did to the loaded list is dropped.
    if (result != kOk)
        return result;
    return list->Save() ? kOk : kFailed;
}

/// Moves the node of a path into another folder; the new path, or none.
HRESULT moveNode(FeedList& list, const QString& path, bool folder, const QString& target,
                 QString* moved)
{
    FeedNode* into = list.Find(target, true);
    if (!into)
        return feeds::kFeedNotFound;
    // A feed and a folder may share a name, but two of the same kind may not. Moving a node into
    // the folder it is already in also ends here, because it finds itself.
    for (const FeedNode& child : into->children) {
        if (child.name == LastName(path) && child.folder == folder)
            return feeds::kFeedExists;
    }
    // A folder cannot go into itself or below itself. The added backslash keeps similar names
    // apart: A cannot move into A\B, but it can move into AB.
    if (folder && (target == path || target.startsWith(path + u'\\')))
        return kFailed;
    std::optional<FeedNode> node = list.Take(path, folder);
    if (!node)
        return feeds::kFeedNotFound;
    // The target is looked up again because taking the node out can shift others in memory and
    // leave the earlier pointer stale. It still exists, as the check above ruled out a target
    // inside the taken folder.
    list.Find(target, true)->children.push_back(std::move(*node));
    *moved = JoinPath(target, LastName(path));
    return kOk;
}

HRESULT renameNode(FeedList& list, const QString& path, bool folder, const QString& name,
                   QString* renamed)
{
    // A backslash in a name would read as a further level of the path, and the root has no name to
    // change.
    if (name.isEmpty() || name.contains(u'\\') || path.isEmpty())
        return kFailed;
    FeedNode* parent = list.Find(ParentPath(path), true);
    if (!parent)
        return feeds::kFeedNotFound;
    // Renaming a node to the name it already has also counts as a clash, since the node itself is
    // among the children.
    for (const FeedNode& child : parent->children) {
        if (child.name == name && child.folder == folder)
            return feeds::kFeedExists;
    }
    FeedNode* node = list.Find(path, folder);
    if (!node)
        return feeds::kFeedNotFound;
    node->name = name;
    *renamed = JoinPath(ParentPath(path), name);
    return kOk;
}

/// The names of a folder's feeds, or of its folders, in order.
QStringList childrenOf(const QString& path, bool folders)
{
    std::optional<FeedList> list = FeedList::Load();
    QStringList names;
    const FeedNode* node = list ? list->Find(path, true) : nullptr;
    // A list that cannot be read and a missing folder both look like an empty folder to the
    // caller.
    if (!node)
        return names;
    for (const FeedNode& child : node->children) {
        if (child.folder == folders)
            names.append(child.name);
    }
    return names;
}

} // namespace

HRESULT CFeedsManager::RootFolder(feeds::IFeedFolder** folder)
{
    HRESULT failure = kFailed;
    // Loaded only to learn whether the list can be read, so that the caller gets the reason from
    // the load.
    if (!FeedList::Load(&failure))
        return failure;
    return handOut<feeds::IFeedFolder>(new CFeedFolder(QString()), folder);
}

bool CFeedsManager::ExistsFolder(const QString& path)
{
    std::optional<FeedList> list = FeedList::Load();
    return list && list->Find(path, true);
}

HRESULT CFeedsManager::GetFolder(const QString& path, feeds::IFeedFolder** folder)
{
    if (!ExistsFolder(path))
        return feeds::kFeedNotFound;
    // The object gets the path alone; the folder may be gone by the time it is used.
    return handOut<feeds::IFeedFolder>(new CFeedFolder(path), folder);
}

bool CFeedsManager::ExistsFeed(const QString& path)
{
    std::optional<FeedList> list = FeedList::Load();
    return list && list->Find(path, false);
}

HRESULT CFeedsManager::GetFeed(const QString& path, feeds::IFeed** feed)
{
    if (!ExistsFeed(path))
        return feeds::kFeedNotFound;
    return handOut<feeds::IFeed>(new CFeed(path), feed);
}

HRESULT CFeedsManager::DeleteFolder(const QString& path)
{
    return changeList([&](FeedList& list) {
        // The root cannot be deleted. The node taken out is dropped along with its children.
        return !path.isEmpty() && list.Take(path, true) ? kOk : feeds::kFeedNotFound;
    });
}

HRESULT CFeedsManager::DeleteFeed(const QString& path)
{
    return changeList(
        [&](FeedList& list) { return list.Take(path, false) ? kOk : feeds::kFeedNotFound; });
}

CFeedFolder::CFeedFolder(QString path)
    : m_path(std::move(path))
{}

QString CFeedFolder::Name()
{
    return LastName(m_path);
}

int CFeedFolder::FeedCount()
{
    return int(childrenOf(m_path, false).size());
}

// Reads the list anew, so an index valid at FeedCount may be out of range here if the list changed
// in between.
HRESULT CFeedFolder::FeedAt(int index, feeds::IFeed** feed)
{
    const QStringList found = childrenOf(m_path, false);
    if (index < 0 || index >= found.size())
        return feeds::kFeedNotFound;
    return handOut<feeds::IFeed>(new CFeed(JoinPath(m_path, found[index])), feed);
}

int CFeedFolder::SubfolderCount()
{
    return int(childrenOf(m_path, true).size());
}

HRESULT CFeedFolder::SubfolderAt(int index, feeds::IFeedFolder** folder)
{
    const QStringList found = childrenOf(m_path, true);
    if (index < 0 || index >= found.size())
        return feeds::kFeedNotFound;
    return handOut<feeds::IFeedFolder>(new CFeedFolder(JoinPath(m_path, found[index])), folder);
}

HRESULT CFeedFolder::Subfolder(const QString& name, feeds::IFeedFolder** folder)
{
    std::optional<FeedList> list = FeedList::Load();
    if (!list || !list->Find(JoinPath(m_path, name), true))
        return feeds::kFeedNotFound;
    return handOut<feeds::IFeedFolder>(new CFeedFolder(JoinPath(m_path, name)), folder);
}

HRESULT CFeedFolder::CreateSubfolder(const QString& name, feeds::IFeedFolder** folder)
{
    const HRESULT made = changeList([&](FeedList& list) {
        FeedNode* parent = list.Find(m_path, true);
        if (!parent || name.isEmpty() || name.contains(u'\\'))
            return kFailed;
        // Looks for folders only, so a feed of the same name does not stand in the way.
        if (list.Find(JoinPath(m_path, name), true))
            return feeds::kFeedExists;
        parent->children.push_back(FeedNode{name, true, {}, {}, {}});
        return kOk;
    });
    if (made != kOk)
        return made;
    return handOut<feeds::IFeedFolder>(new CFeedFolder(JoinPath(m_path, name)), folder);
}

bool CFeedFolder::HasFeed(const QString& name)
{
    std::optional<FeedList> list = FeedList::Load();
    return list && list->Find(JoinPath(m_path, name), false);
}

HRESULT CFeedFolder::CreateFeed(const QString& name, const QString& url, feeds::IFeed** feed)
{
    const HRESULT made = changeList([&](FeedList& list) {
        FeedNode* parent = list.Find(m_path, true);
        if (!parent || name.isEmpty() || name.contains(u'\\') || url.isEmpty())
            return kFailed;
        if (list.Find(JoinPath(m_path, name), false))
            return feeds::kFeedExists;
        // Both addresses start out the same.
        parent->children.push_back(FeedNode{name, false, url, url, {}});
        return kOk;
    });
    if (made != kOk)
        return made;
    return handOut<feeds::IFeed>(new CFeed(JoinPath(m_path, name)), feed);
}

HRESULT CFeedFolder::Rename(const QString& name)
{
    QString renamed;
    const HRESULT result =
        changeList([&](FeedList& list) { return renameNode(list, m_path, true, name, &renamed); });
    // Follows the node to its new path, but only once the change has been saved; after a failure
    // the old path still holds.
    if (result == kOk)
        m_path = renamed;
    return result;
}

HRESULT CFeedFolder::Move(const QString& folderPath)
{
    QString moved;
    const HRESULT result = changeList(
        [&](FeedList& list) { return moveNode(list, m_path, true, folderPath, &moved); });
    if (result == kOk)
        m_path = moved;
    return result;
}

CFeed::CFeed(QString path)
    : m_path(std::move(path))
{}

QString CFeed::Name()
{
    return LastName(m_path);
}

QString CFeed::Url()
{
    std::optional<FeedList> list = FeedList::Load();
    const FeedNode* node = list ? list->Find(m_path, false) : nullptr;
    // Empty when the feed is gone or the list cannot be read.
    return node ? node->url : QString();
}

QString CFeed::DownloadUrl()
{
    std::optional<FeedList> list = FeedList::Load();
    const FeedNode* node = list ? list->Find(m_path, false) : nullptr;
    return node ? node->downloadUrl : QString();
}

HRESULT CFeed::Rename(const QString& name)
{
    QString renamed;
    const HRESULT result =
        changeList([&](FeedList& list) { return renameNode(list, m_path, false, name, &renamed); });
    if (result == kOk)
        m_path = renamed;
    return result;
}

HRESULT CFeed::SetUrl(const QString& url)
{
    return changeList([&](FeedList& list) {
        FeedNode* node = list.Find(m_path, false);
        if (!node || url.isEmpty())
            return feeds::kFeedNotFound;
        node->url = url;
        // Changed together with the address, so DownloadUrl does not go on giving the old one.
        node->downloadUrl = url;
        return kOk;
    });
}

HRESULT CFeed::Move(const QString& folderPath)
{
    QString moved;
    const HRESULT result = changeList(
        [&](FeedList& list) { return moveNode(list, m_path, false, folderPath, &moved); });
    if (result == kOk)
        m_path = moved;
    return result;
}

// Derived from the path without a look at the list, so it succeeds even for a feed that has been
// deleted.
HRESULT CFeed::Parent(feeds::IFeedFolder** folder)
{
    return handOut<feeds::IFeedFolder>(new CFeedFolder(ParentPath(m_path)), folder);
}

} // namespace feedstore
