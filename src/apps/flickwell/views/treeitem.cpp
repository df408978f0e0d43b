/*
 * Builds the tree's rows: a video row copies its record's uuid, while a group header leaves it
 * null, so isGroup() still tells them apart once a record is gone.
 */
#include "flickwell/views/treeitem.h"

namespace flickwell {

TreeItem::TreeItem(FileItem* record, const QStringList& texts)
    : QTreeWidgetItem(texts)
    , m_record(record)
    , m_uuid(record->uuid())
{}

TreeItem::TreeItem(const QString& groupName)
    : QTreeWidgetItem(QStringList{groupName})
{}

void TreeItem::setTexts(const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        setText(column, texts[column]);
}

void TreeItem::setDurationText(const QStringList& texts)
{
    constexpr int kDurationColumn = 1;
    // value() yields an empty text when the list has no second entry.
    setText(kDurationColumn, texts.value(kDurationColumn));
}

} // namespace flickwell
