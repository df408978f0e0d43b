#pragma once

#include <QIcon>

#include <memory>
#include <vector>

namespace flickwell {

/// One folder of CGDirModel. Only the top level knows whole paths, so that renaming a folder moves
/// everything that is listed below it.
struct CGDirItem
{
    bool isTopLevel() const { return parent && !parent->parent; }
    /// Empty for an entry that stands for no folder.
    QString path() const;
    CGDirItem* appendChild(const QString& childName);
    /// Null for a row that is not listed.
    CGDirItem* childAtRow(int row) const;

    QString name;
    QString topLevelPath;
    CGDirItem* parent = nullptr;
    int row = 0;
    /// The children have been read, or there are none.
    bool filled = false;
    QIcon icon;
    std::vector<std::unique_ptr<CGDirItem>> children;
};

} // namespace flickwell
