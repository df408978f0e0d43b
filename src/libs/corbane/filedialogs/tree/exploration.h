#pragma once

#include "corbane/filedialogs/tree/filefolderitem.h"

#include <QStringList>

namespace corbane {

/// Top-level rows built off the GUI thread, with the folders on the way to the initial path listed.
struct Exploration
{
    CFileFolderItem::List places;
    /// The deepest item on the initial path; null when that leads to none of `places`.
    CFileFolderItem* initialItem = nullptr;
};

/// Lists the folders from `start`, which no model may show yet, along `parts`. Answers the deepest
/// item reached.
KAVREL_EXPORT CFileFolderItem* findInitialItem(CFileFolderItem& start, const QStringList& parts,
                                               bool foldersOnly, const std::stop_token& stop);

/// Desktop, My Documents, "/" and Network. An empty path stands for My Documents.
Exploration explorePC(const QString& initialPath, bool foldersOnly, const std::stop_token& stop);

} // namespace corbane
