#pragma once

#include <QDate>
#include <QMap>

/// Dates by cell: the cell index of column c and row r is c + r × columns. A cell that holds no
/// date is empty. A plain value.
class CDateGrid
{
public:
    CDateGrid(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int cellIndex(int column, int row) const { return column + row * m_columns; }

    void setDate(int column, int row, QDate date);
    /// Null for an empty cell.
    QDate dateAt(int column, int row) const;
    bool containsDate(QDate date) const;
    /// The cell of the lowest index that holds the date; -1 and -1 with false when none does. An
    /// index outside the grid gives false and leaves both unchanged.
    bool findDate(QDate date, int* column, int* row) const;
    /// Adds the rows of `other` below, column by column; with `skipDuplicates` a date that this
    /// grid already holds is passed over.
    void appendRows(const CDateGrid& other, bool skipDuplicates);

private:
    int m_rows;
    int m_columns;
    QMap<int, QDate> m_cells;
};
