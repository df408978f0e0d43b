#pragma once

#include <QMap>

class CCellItem;

/// The cell items of one grid of a view by position: the index of column c and row r is
/// c + r × columns. The items belong to the view's scene; the grid never deletes them.
class CCellGrid
{
public:
    CCellGrid(int rows, int columns);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    int cellIndex(int column, int row) const { return column + row * m_columns; }

    /// Positions are not checked: a column beyond the last lands in a later row.
    void setItem(int column, int row, CCellItem* item);
    /// Null for an empty cell.
    CCellItem* cellAt(int column, int row) const;
    /// The position of the lowest index that holds the item; -1 and -1 with false when none does.
    /// An index outside the grid gives false and leaves both unchanged.
    bool findCell(const CCellItem* item, int& column, int& row) const;
    bool containsItem(const CCellItem* item) const;
    /// Filled cells; an item standing in two cells counts twice.
    int itemCount() const { return int(m_cells.size()); }
    QList<CCellItem*> items() const { return m_cells.values(); }

private:
    int m_rows;
    int m_columns;
    QMap<int, CCellItem*> m_cells;
};
