#include "corbane/filedialogs/tree/exploration.h"

#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/filedialogs/tree/pcfilefolderitem.h"
#include "corbane/filedialogs/tree/pcvirtualitem.h"

#include <QDir>

namespace corbane {
namespace {

using Item = CFileFolderItem;

/// Null when the folder is missing.
Item::Pointer makeSpecialFolderItem(SpecialFolder folder, const QString& name, unsigned flag,
                                    bool foldersOnly)
{
    return CPCFileFolderItem::makePlace(specialFolderPath(folder), name, flag, foldersOnly);
}

Item::Pointer makeDesktopItem(bool foldersOnly)
{
    return makeSpecialFolderItem(SpecialFolder::Desktop, filetexts::kDesktop(), Item::DesktopFlag,
                                 foldersOnly);
}

Item::Pointer makeDocumentsItem(bool foldersOnly)
{
    return makeSpecialFolderItem(SpecialFolder::Documents, filetexts::kDocuments(),
                                 Item::DocumentsFlag, foldersOnly);
}

/// The network has no folder of its own here, so this item may stay empty.
Item::Pointer makeNetworkItem()
{
    return std::make_unique<CPCVirtualItem>(specialFolderItem(SpecialFolder::Network),
                                            Item::NetworkFlag);
}

} // namespace

CFileFolderItem* findInitialItem(CFileFolderItem& start, const QStringList& parts, bool foldersOnly,
                                 const std::stop_token& stop)
{
    CFileFolderItem* item = &start;
    for (const QString& name : parts) {
        if (!item->hasAny(CFileFolderItem::FolderFlag) || stop.stop_requested())
            break;
        // A folder that cannot be read is left to the dialog, which says so when it shows it.
        CFileFolderItem::Listing listing = item->lister(foldersOnly)(stop);
        if (!listing)
            break;
        item->setChildren(std::move(*listing));

        CFileFolderItem* child = item->findChild(name);
        if (!child || child->matchName() != name) {
            if (auto unlisted = item->unlistedChild(name, foldersOnly))
                child = item->appendChild(std::move(unlisted));
        }
        if (!child)
            break;
        item = child;
    }
    return item;
}

Exploration explorePC(const QString& initialPath, bool foldersOnly, const std::stop_token& stop)
{
    Exploration found;
    const auto addPlace = [&](Item::Pointer place) -> Item* {
        return place ? found.places.emplace_back(std::move(place)).get() : nullptr;
    };

    addPlace(makeDesktopItem(foldersOnly));
    Item* const documents = addPlace(makeDocumentsItem(foldersOnly));
    Item* const drive = addPlace(CPCFileFolderItem::makePlace(QDir::rootPath(), QDir::rootPath(),
                                                              Item::DriveFlag, foldersOnly));
    addPlace(makeNetworkItem());

    if (isPhonePath(initialPath))
        return found;
    const QString path = QDir::cleanPath(initialPath);
    if (documents && (path.isEmpty() || path == documents->path()))
        found.initialItem = documents;
    else if (drive && path.startsWith(u'/'))
        found.initialItem = findInitialItem(*drive, splitPCPath(path).mid(1), foldersOnly, stop);
    return found;
}

} // namespace corbane
