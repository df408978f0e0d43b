#pragma once

#include "corbane/filter/filtermodel.h"

#include <QStandardItemModel>

/// A Wednesday.
inline const QDate kToday(2024, 5, 15);

/// A source with a name, a date and a size in each row.
class ItemTable : public QStandardItemModel
{
public:
    enum Column { Name, Date, Size, ColumnCount };

    explicit ItemTable(const QStringList& names = {});

    void insertItem(int row, const QString& name, int daysAgo = 0, qulonglong size = 0);
    void addItem(const QString& name, int daysAgo = 0, qulonglong size = 0);
    void setValue(int row, int column, const QVariant& value);
};

/// The texts of the first column, each group as "name[item item]".
QString outline(const QAbstractItemModel& model, const QModelIndex& parent = {});

/// The selected items' names in alphabetical order.
QString selectedNames(const QItemSelectionModel& selection);
