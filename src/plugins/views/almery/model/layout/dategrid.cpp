/*
 * Stores dates in a map ordered by cell index, so searches go row by row from the top, and joins
 * grids by packing new dates under the old rows.
 */
#include "almery/model/layout/dategrid.h"

CDateGrid::CDateGrid(int rows, int columns)
    : m_rows(rows)
    , m_columns(columns)
{}

void CDateGrid::setDate(int column, int row, QDate date)
{
    m_cells.insert(cellIndex(column, row), date);
}

QDate CDateGrid::dateAt(int column, int row) const
{
    return m_cells.value(cellIndex(column, row));
}

bool CDateGrid::containsDate(QDate date) const
{
    return std::ranges::find(m_cells, date) != m_cells.end();
}

bool CDateGrid::findDate(QDate date, int* column, int* row) const
{
    const auto cell = std::ranges::find(m_cells, date);
    if (cell == m_cells.end()) {
        *column = -1;
        *row = -1;
        return false;
    }
    for (int i = 0; i < m_columns; ++i) {
        for (int j = 0; j < m_rows; ++j) {
            if (cellIndex(i, j) == cell.key()) {
                *column = i;
                *row = j;
                return true;
            }
        }
    }
    return false;
}

void CDateGrid::appendRows(const CDateGrid& other, bool skipDuplicates)
{
    const int oldRows = m_rows;
    m_rows += other.m_rows;
    for (int column = 0; column < m_columns; ++column) {
        // Counts only the dates written, so skipped ones leave no gaps: with 6 old rows and the
        // first two dates of a column skipped, the third lands in row 6.
        int written = 0;
        for (int row = 0; row < other.m_rows; ++row) {
            const auto cell = other.m_cells.constFind(other.cellIndex(column, row));
            if (cell == other.m_cells.cend())
                continue;
            // Dates added earlier in this call count too, so one that `other` holds twice is added
            // once.
            if (skipDuplicates && containsDate(cell.value()))
                continue;
            setDate(column, oldRows + written, cell.value());
            ++written;
        }
    }
}
