/*
 * Fills a standard item model with typed cells for the list tests, and turns a model or a
 * selection into one short string that a test can compare. New rows go through insertItem(), which
 * passes its three cells in the order of the column enum.
 */
#include "itemtable.h"

#include <QDateTime>
#include <QPixmap>

namespace {

QStandardItem* makeCell(const QVariant& value)
{
    auto* const cell = new QStandardItem;
    // Both roles get the value with its type, so a size stays a number and a date stays a
    // date-time.
    cell->setData(value, Qt::DisplayRole);
    cell->setData(value, SortValueRole);
    return cell;
}

} // namespace

ItemTable::ItemTable(const QStringList& names)
{
    // The labels also create the columns, and setHeaderData() refuses a section that does not
    // exist yet.
    setHorizontalHeaderLabels({"Name", "Date", "Size"});
    setHeaderData(Name, Qt::Horizontal, int(CFilterModel::GroupingText), ColumnTypeRole);
    setHeaderData(Date, Qt::Horizontal, int(CFilterModel::GroupingDateTime), ColumnTypeRole);
    setHeaderData(Size, Qt::Horizontal, int(CFilterModel::GroupingSize), ColumnTypeRole);
    setHeaderData(Name, Qt::Horizontal, int(COLUMN_THUMBNAIL), ColumnFlagsRole);
    for (const QString& name : names)
        addItem(name);
}

void ItemTable::insertItem(int row, const QString& name, int daysAgo, qulonglong size)
{
    QStandardItem* const nameCell = makeCell(name);
    nameCell->setData(name, ItemFilterRole);
    const QDateTime time(kToday.addDays(-daysAgo), QTime(12, 0));
    insertRow(row, {nameCell, makeCell(time), makeCell(size)});
}

void ItemTable::addItem(const QString& name, int daysAgo, qulonglong size)
{
    insertItem(rowCount(), name, daysAgo, size);
}

// Writes the two roles that makeCell() fills; ItemFilterRole keeps the text from the insertion.
void ItemTable::setValue(int row, int column, const QVariant& value)
{
    setData(index(row, column), value, Qt::DisplayRole);
    setData(index(row, column), value, SortValueRole);
}

QString outline(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // An item without rows ends the recursion with an empty string, and so gets no brackets.
        const QString children = outline(model, index);
        parts << index.data().toString() + (children.isEmpty() ? "" : "[" + children + "]");
    }
    return parts.join(' ');
}

QString selectedNames(const QItemSelectionModel& selection)
{
    QStringList names;
    for (const QModelIndex& index : selection.selectedRows())
        names << index.data().toString();
    names.sort();
    return names.join(' ');
}
