#pragma once

#include "flickwell/core/collection/fileitem.h"

namespace flickwell {

/// What a list of videos is sorted and grouped by. The first five are its first five columns.
enum class GroupKey { Name, Duration, Size, Type, Created, Path, PcFirst, PhoneFirst, BothFirst };

/// The title of the record's group; empty for a key that has no groups.
QString groupText(const FileItem& item, GroupKey key);

/// Equal records keep their order. Ascending is newest first for GroupKey::Created; the storage
/// keys have only one direction.
void sortItems(QList<FileItem*>& items, GroupKey key, Qt::SortOrder order);

/// Whether `item` comes before `other` in a list that sortItems put in that order.
bool sortsBefore(const FileItem& item, const FileItem& other, GroupKey key, Qt::SortOrder order);

} // namespace flickwell
