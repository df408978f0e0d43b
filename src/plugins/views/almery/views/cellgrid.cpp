/*
 * Stores item pointers in a map sorted by cell index, so a lookup by position is direct while a
 * search for an item walks the map.
 */
#include "almery/views/cellgrid.h"

CCellGrid::CCellGrid(int rows, int columns)
    : m_rows(rows)
    , m_columns(columns)
{}

void CCellGrid::setItem(int column, int row, CCellItem* item)
{
    // Replaces the pointer held at this index without deleting the old item.
    m_cells.insert(cellIndex(column, row), item);
}

CCellItem* CCellGrid::cellAt(int column, int row) const
{
    return m_cells.value(cellIndex(column, row), nullptr);
}

bool CCellGrid::findCell(const CCellItem* item, int& column, int& row) const
{
    int index = -1;
    // Keys ascend, so the first match has the lowest index.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (it.value() == item) {
            index = it.key();
            break;
        }
    }
    if (index < 0) {
        column = row = -1;
        return false;
    }
    if (m_columns <= 0 || index >= m_rows * m_columns)
        return false;
    // With 7 columns, index 16 is column 2, row 2.
    column = index % m_columns;
    row = index / m_columns;
    return true;
}

bool CCellGrid::containsItem(const CCellItem* item) const
{
    for (const CCellItem* held : m_cells) {
        if (held == item)
            return true;
    }
    return false;
}
