#pragma once

#include <Qt>

/// What the common list views ask of a source model, beyond Qt's own roles.
enum ListRole {
    ColumnTypeRole = Qt::UserRole,    ///< Header: the column's CFilterModel::GroupingType as int.
    SortValueRole = Qt::UserRole + 1, ///< Item: QDate, QDateTime, qulonglong, double or text.
    DefaultColumnRole = Qt::UserRole + 2, ///< Header: shown when no layout is stored.
    ItemFilterRole = Qt::UserRole + 3,    ///< Item of column 0: its key for the item filter.
    ColumnFlagsRole = Qt::UserRole + 4,   ///< Header: ColumnFlag bits as int.
    TilePixmapRole = Qt::UserRole + 5,    ///< Item: the QPixmap that is its tile.
};

enum ColumnFlag {
    COLUMN_LOCKED = 0x1,         ///< Cannot be moved, and no column can be moved past it.
    COLUMN_ALWAYS_VISIBLE = 0x2, ///< Cannot be hidden by the user.
    COLUMN_THUMBNAIL = 0x4,      ///< The column that the thumbnail view shows.
};
