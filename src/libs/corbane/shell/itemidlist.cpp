/*
 * Converts between paths and lists of names by splitting and joining at slashes; the first name
 * tells places in the file system from those outside it.
 */
#include "corbane/shell/itemidlist.h"

#include "platform/folders.h"

#include <QDir>

namespace {

constexpr QStringView kFileSystemRoot = u"/";
constexpr QStringView kNetworkRoot = u"network:";

} // namespace

ItemIdSpan nextItemId(ItemIdSpan list)
{
    return list.empty() ? list : list.subspan(1);
}

int itemIdCount(ItemIdSpan list)
{
    return static_cast<int>(list.size());
}

ItemIdList itemOfPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // A relative path is taken from the current directory. "/home/docs/../music/" gives "home" and
    // "music", and the root is then put in front.
    ItemIdList item = QDir::cleanPath(QDir(path).absolutePath()).split(u'/', Qt::SkipEmptyParts);
    item.prepend(kFileSystemRoot.toString());
    return item;
}

QString pathOfItem(ItemIdSpan item)
{
    if (item.empty() || item.front() != kFileSystemRoot)
        return {};
    // The root is itself a slash, so only the names after it are joined: "/", "home", "docs" gives
    // "/home/docs".
    return item.front() + QStringList(item.begin() + 1, item.end()).join(u'/');
}

ItemIdList specialFolderItem(SpecialFolder folder)
{
    return folder == SpecialFolder::Network ? ItemIdList(kNetworkRoot.toString())
                                            : itemOfPath(specialFolderPath(folder));
}

QString specialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::Desktop:
        return platform::knownFolder(platform::Folder::Desktop);
    case SpecialFolder::Documents:
        return platform::knownFolder(platform::Folder::Documents);
    case SpecialFolder::Network:
        break;
    }
    return {};
}
