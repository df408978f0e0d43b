#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

namespace msitest {

/// A value of a transform's row as it is stored: a string of the transform's own pool, a number
/// of two or four bytes, the mark of a stream column whose stream the transform holds, or none.
struct ShortNumber
{
    int value;
};
struct LongNumber
{
    int value;
};
struct StreamMark
{
};
using Cell = std::variant<std::monostate, QString, ShortNumber, LongNumber, StreamMark>;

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

/// What a transform's summary information says of the packages it applies to, and of the
/// conflicts that do not stop it.
struct TransformSummary
{
    /// The platform and language of the packages it was made for: "Intel;1033".
    QString platformAndLanguage = QStringLiteral(";1033");
    /// The product code and version of the package it was made from, then those of the package it
    /// makes, then the upgrade code: "{…}7.0.0;{…}7.0.0;{…}".
    QString revision;
    /// The conditions that a package must meet, and the conflicts to let pass.
    std::uint16_t validation = 0;
    std::uint16_t suppressedErrors = 0;
    /// The code page of its strings and of its summary's.
    int codePage = 65001;
};

/// The stream of a row's stream column: its table, a dot and its keys joined by dots.
struct RowStream
{
    QString name;
    QByteArray data;
};

/// Writes a transform with the platform's compound-file writer: the class of transforms on its
/// root, its summary information, the strings of its rows in its own pool, in its code page, each
/// table's
/// rows in the stream that the table's name gives, and the streams that its rows set.
bool writeTransform(const QString& path, const QList<TableRows>& tables,
                    const TransformSummary& summary = {}, const QList<RowStream>& streams = {});

/// The same transform as a storage of the package at `package`, named `name`.
bool embedTransform(const QString& package, const QString& name, const QList<TableRows>& tables,
                    const TransformSummary& summary = {}, const QList<RowStream>& streams = {});

} // namespace msitest
