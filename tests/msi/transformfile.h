#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

namespace msitest {

/// A value of a transform's row as it is stored: a string of the transform's own pool, a number
/// of two or four bytes, or none.
struct ShortNumber
{
    int value;
};
struct LongNumber
{
    int value;
};
using Cell = std::variant<std::monostate, QString, ShortNumber, LongNumber>;

/// A row of a table's stream: its mask, then the values of the columns that it carries.
struct TransformRow
{
    std::uint16_t mask;
    QList<Cell> cells;
};

struct TableRows
{
    QString table;
    QList<TransformRow> rows;
};

/// Masks of rows: one that adds a row of `columns` columns; one that changes the columns whose
/// bits it holds; one that removes a row.
constexpr std::uint16_t addsRow(int columns)
{
    return std::uint16_t((columns << 8) | 1);
}
constexpr std::uint16_t changesColumn(int index)
{
    return std::uint16_t(1u << index);
}
constexpr std::uint16_t kRemovesRow = 0;

/// Writes a transform with the platform's compound-file writer: the strings of its rows in its
/// own pool, as UTF-8, and each table's rows in the stream that the table's name gives.
bool writeTransform(const QString& path, const QList<TableRows>& tables);

} // namespace msitest
