/*
 * Derives a folder's path by walking up to its top level, and adds and finds children by row.
 */
#include "flickwell/dialogs/gdiritem.h"

#include <QDir>

namespace flickwell {

// With a top level at "/data", its child "trips" gives "/data/trips".
QString CGDirItem::path() const
{
    return !parent || isTopLevel() ? topLevelPath : QDir(parent->path()).filePath(name);
}

CGDirItem* CGDirItem::appendChild(const QString& childName)
{
    auto child = std::make_unique<CGDirItem>();
    child->name = childName;
    child->parent = this;
    // The size before the append is the new child's row, which stays right as long as children are
    // neither removed nor reordered.
    child->row = int(children.size());
    return children.emplace_back(std::move(child)).get();
}

CGDirItem* CGDirItem::childAtRow(int row) const
{
    return row >= 0 && row < int(children.size()) ? children[row].get() : nullptr;
}

} // namespace flickwell
