/*
 * Brings a database's set of tables and columns into line with a transform before its ordinary
 * rows are read. Rows of the table of names come first: a removal runs its DROP at once, while an
 * addition is only noted. Rows of the table of columns are then checked and sorted into columns of
 * noted tables and columns for held ones, and CREATE and ALTER statements follow once they are all
 * taken. The caller's map of columns is updated along the way, because applyTransform decodes the
 * remaining table streams by it. The first failure ends the work with its reason, and statements
 * already run are not undone here.
 */
#include "platform/msi/query.h"

#include "platform/msi/transformschema.h"
#include "platform/msi/transformsummary.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace platform::msi::tables {
namespace {

/// Whether a table or column name may stand in a query: quoted, a plain name can change nothing
/// of what the query does.
bool isPlainName(const QString& name)
{
    // No backtick matches, so a name that passes cannot close the quotes that quotedName puts
    // around it. An empty name fails too, which catches a name that textOf did not find.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return plain.match(name).hasMatch();
}

/// The column's type as a query declares it; none for a type that no query can declare.
std::optional<QString> declaredType(const Column& column)
{
    // The temporary bit is not among these, so a column that carries it is refused. The key bit is
    // accepted but never appears in the declared text: create names keys in its PRIMARY KEY
    // clause, and extend refuses them.
    constexpr int kKnownBits =
        kTypeWidth | kTypeValid | kTypeLocalizable | kTypeString | kTypeNullable | kTypeKey;
    // A type that numberOf could not find arrives as 0, lacks the valid bit and stops here.
    if (!(column.type & kTypeValid) || (column.type & ~kKnownBits))
        return std::nullopt;
    QString type;
    if (column.isStream())
        type = QStringLiteral("OBJECT");
    else if (column.isString() && column.width() == 0)
        type = QStringLiteral("LONGCHAR");
    else if (column.isString())
        type = QStringLiteral("CHAR(%1)").arg(column.width());
    else if (column.width() == 2)
        type = QStringLiteral("SHORT");
    else if (column.width() == 4)
        type = QStringLiteral("LONG");
    else
        return std::nullopt;
    // NOT NULL stands for an absent bit, and it has to precede LOCALIZABLE in the query's grammar.
    // A localizable string of width 64 that is not nullable becomes "CHAR(64) NOT NULL
    // LOCALIZABLE".
    if (!(column.type & kTypeNullable))
        type += QStringLiteral(" NOT NULL");
    if (column.type & kTypeLocalizable)
        type += QStringLiteral(" LOCALIZABLE");
    return type;
}

/// Applies the transform's rows of the tables of names and columns: tables added with their
/// columns, tables removed, columns added to a table. `columns` follows what it changed.
class SchemaWriter
{
public:
    SchemaWriter(LibmsiDatabase* database, QHash<QString, QList<Column>>& columns,
                 std::uint16_t suppressed)
        : m_database(database)
        , m_columns(columns)
        , m_suppressed(suppressed)
    {}

    /// Empty when it applied, else why not.
    QString apply(const QList<Row>& tables, const QList<Row>& columns)
    {
        // Table rows must all be handled before the first column row, since takeColumn looks in
        // m_new and m_columns to tell a new table from a held or dropped one.
        for (const Row& row : tables) {
            if (const QString failure = applyTable(row); !failure.isEmpty())
                return failure;
        }
        for (const Row& row : columns) {
            if (const QString failure = takeColumn(row); !failure.isEmpty())
                return failure;
        }
        // CREATE TABLE needs the full list of columns, and their rows may come in any order, so
        // creation waits until the last one is taken.
        for (auto table = m_new.cbegin(); table != m_new.cend(); ++table) {
            if (const QString failure = create(table.key(), *table); !failure.isEmpty())
                return failure;
        }
        for (auto table = m_added.cbegin(); table != m_added.cend(); ++table) {
            if (const QString failure = extend(table.key(), *table); !failure.isEmpty())
                return failure;
        }
        return {};
    }

private:
    /// Whether the transform lets the conflict pass, leaving the table as the package has it.
    bool lets(TransformSummary::Suppressed conflict) const { return m_suppressed & conflict; }

    QString applyTable(const Row& row)
    {
        const QString name = textOf(row, 0);
        if (!isPlainName(name))
            return QStringLiteral("it names a table \"%1\", which is no plain name").arg(name);
        // This sees removals made by earlier rows: a table dropped and then added again counts as
        // new.
        const bool exists = m_columns.contains(name);
        switch (row.kind) {
        case Row::Kind::Add:
            // When the conflict may pass, the name stays out of m_new. Column rows for that table
            // are then compared with the columns it holds, and further ones are added to it.
            if (exists && !lets(TransformSummary::AddExistingTable))
                return QStringLiteral("it adds the table %1, which the package holds").arg(name);
            if (!exists)
                m_new.insert(name, {});
            return {};
        case Row::Kind::Remove:
            if (!exists && !lets(TransformSummary::RemoveMissingTable))
                return QStringLiteral("it removes the table %1, which the package lacks").arg(name);
            if (!exists)
                return {};
            m_columns.remove(name);
            return run(QStringLiteral("DROP TABLE %1").arg(quotedName(name)), name);
        case Row::Kind::Change:
            break;
        }
        return QStringLiteral("it changes the name of the table %1").arg(name);
    }

    /// Takes a row of the table of columns: a column of a new table, or one added to a table.
    QString takeColumn(const Row& row)
    {
        const QString table = textOf(row, 0);
        // Indexes follow kColumnsColumns: 0 is the table, 1 the number, 2 the name and 3 the type.
        const Column column{textOf(row, 2), numberOf(row, 3)};
        if (row.kind != Row::Kind::Add)
            return QStringLiteral("it changes or removes a column of the table %1").arg(table);
        if (!isPlainName(column.name))
            return QStringLiteral(
                       "it names a column \"%1\" of the table %2, which is no plain name")
                .arg(column.name, table);
        // Checked here so that create and extend can dereference declaredType without testing it
        // again.
        if (!declaredType(column))
            return QStringLiteral("the column %1 of the table %2 has a type that cannot be made")
                .arg(column.name, table);
        const int number = numberOf(row, 1);
        if (m_new.contains(table)) {
            m_new[table].append({number, column});
            return {};
        }
        if (!m_columns.contains(table))
            return QStringLiteral("it adds a column to the table %1, which the package lacks")
                .arg(table);
        const QList<Column>& existing = m_columns[table];
        // Column numbers start at 1 and list positions at 0. With three columns held, number 2 is
        // compared with existing[1], while number 4 counts as an addition.
        if (number >= 1 && number <= existing.size()) {
            const Column& held = existing[number - 1];
            if (held.name == column.name && held.type == column.type)
                return {};
            return QStringLiteral("it changes the column %1 of the table %2")
                .arg(number)
                .arg(table);
        }
        // Numbers below 1 or past a gap also land here; extend refuses them through inOrder.
        m_added[table].append({number, column});
        return {};
    }

    /// Makes a new table from its columns, which come in the transform's order; its keys first.
    QString create(const QString& table, QList<std::pair<int, Column>> numbered)
    {
        const std::optional<QList<Column>> columns = inOrder(numbered, 1);
        if (!columns)
            return QStringLiteral("the columns of the new table %1 are not numbered from 1 on")
                .arg(table);
        QStringList declared;
        QStringList keys;
        for (const Column& column : *columns) {
            // Both lists have the same length only while each column so far was a key. Key, key,
            // value passes; with key, value, key the third finds two declared and one key, and is
            // refused. RowReader relies on keys coming first when it builds a stream's name.
            if (column.isKey() && keys.size() != declared.size())
                return QStringLiteral("the keys of the new table %1 are not its first columns")
                    .arg(table);
            declared.append(quotedName(column.name) + u' ' + *declaredType(column));
            if (column.isKey())
                keys.append(quotedName(column.name));
        }
        // A new table for which no column row came ends here as well, since inOrder accepts an
        // empty list.
        if (keys.isEmpty())
            return QStringLiteral("the new table %1 has no key").arg(table);
        m_columns.insert(table, *columns);
        // The dialect takes no comma before PRIMARY KEY, as in CREATE TABLE `T` (`A` CHAR(64) NOT
        // NULL, `B` LONG PRIMARY KEY `A`).
        return run(QStringLiteral("CREATE TABLE %1 (%2 PRIMARY KEY %3)")
                       .arg(quotedName(table), declared.join(QStringLiteral(", ")),
                            keys.join(QStringLiteral(", "))),
                   table);
    }

    /// Adds columns to a table, after those it has.
    QString extend(const QString& table, QList<std::pair<int, Column>> numbered)
    {
        QList<Column>& held = m_columns[table];
        // With three columns held, the added ones must be numbered 4, 5 and so on.
        const std::optional<QList<Column>> columns = inOrder(numbered, int(held.size()) + 1);
        if (!columns)
            return QStringLiteral("the columns added to the table %1 do not follow its own")
                .arg(table);
        for (const Column& column : *columns) {
            if (column.isKey())
                return QStringLiteral("it adds the key %1 to the table %2").arg(column.name, table);
            const QString failure =
                run(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                        .arg(quotedName(table), quotedName(column.name), *declaredType(column)),
                    table);
            if (!failure.isEmpty())
                return failure;
            // Appended only after its ALTER succeeded, and in number order, so that positions in
            // the list keep matching the column numbers.
            held.append(column);
        }
        return {};
    }

    /// The columns by their numbers, which run on from `first` without a gap; none where they
    /// do not.
    static std::optional<QList<Column>> inOrder(QList<std::pair<int, Column>>& numbered, int first)
    {
        std::ranges::sort(numbered, {}, &std::pair<int, Column>::first);
        QList<Column> columns;
        for (const auto& [number, column] : numbered) {
            // Duplicates fail as gaps do: for 1, 2, 2 from 1 on, the third column should be 3.
            if (number != first + columns.size())
                return std::nullopt;
            columns.append(column);
        }
        return columns;
    }

    // Searches by column index because a row carries only some columns; a removal has just its
    // keys. A value that is absent or no string gives an empty text.
    static QString textOf(const Row& row, int index)
    {
        for (const auto& [column, value] : row.values) {
            if (column == index)
                return std::holds_alternative<QString>(value) ? std::get<QString>(value)
                                                              : QString();
        }
        return {};
    }

    // Gives 0 for a value that is absent or no number, which later checks refuse both as a type
    // and as a column number.
    static int numberOf(const Row& row, int index)
    {
        for (const auto& [column, value] : row.values) {
            if (column == index)
                return std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
        }
        return 0;
    }

    // Names and types cannot travel as query parameters, so they are already part of `sql`;
    // `table` serves only the message.
    QString run(const QString& sql, const QString& table) const
    {
        if (!runQuery(m_database, sql, nullptr))
            return QStringLiteral("the table %1 cannot be changed").arg(table);
        return {};
    }

    LibmsiDatabase* m_database;
    // The caller's own map, changed in place, so it must outlive the writer.
    QHash<QString, QList<Column>>& m_columns;
    std::uint16_t m_suppressed;
    /// The tables that the transform adds, and the columns that it adds to the package's tables,
    /// each column with its number.
    QHash<QString, QList<std::pair<int, Column>>> m_new;
    QHash<QString, QList<std::pair<int, Column>>> m_added;
};

} // namespace

// Escapes nothing: the name must hold no backtick.
QString quotedName(const QString& name)
{
    return u'`' + name + u'`';
}

// After a failure `held` may be partly updated and even ahead of the database, since a dropped or
// new table is entered before its query runs.
QString applySchema(LibmsiDatabase* database, QHash<QString, QList<Column>>& held,
                    const QList<Row>& tables, const QList<Row>& columns, std::uint16_t suppressed)
{
    return SchemaWriter(database, held, suppressed).apply(tables, columns);
}

} // namespace platform::msi::tables
