#include "corbane/filedialogs/tree/exploration.h"

#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/filedialogs/tree/pcfilefolderitem.h"
#include "corbane/filedialogs/tree/pcvirtualitem.h"

#include <QDir>

namespace corbane {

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
    using Item = CFileFolderItem;
    Exploration found;
    const auto addPlace = [&](const QString& path, const QString& name, unsigned flag) -> Item* {
        auto place = CPCFileFolderItem::makePlace(path, name, flag, foldersOnly);
        return place ? found.places.emplace_back(std::move(place)).get() : nullptr;
    };

    addPlace(specialFolderPath(SpecialFolder::Desktop), filetexts::kDesktop(), Item::DesktopFlag);
    Item* const documents = addPlace(specialFolderPath(SpecialFolder::Documents),
                                     filetexts::kDocuments(), Item::DocumentsFlag);
    Item* const drive = addPlace(QDir::rootPath(), QDir::rootPath(), Item::DriveFlag);
    found.places.push_back(std::make_unique<CPCVirtualItem>(
        specialFolderItem(SpecialFolder::Network), Item::NetworkFlag));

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
