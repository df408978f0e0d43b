#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>
#include <variant>

typedef struct _LibmsiDatabase LibmsiDatabase;

namespace platform::msi::tables {

/// Column types as the table of columns holds them.
inline constexpr int kTypeWidth = 0xFF;
inline constexpr int kTypeValid = 0x0100;
inline constexpr int kTypeLocalizable = 0x0200;
inline constexpr int kTypeString = 0x0800;
inline constexpr int kTypeNullable = 0x1000;
inline constexpr int kTypeKey = 0x2000;
inline constexpr int kTypeTemporary = 0x4000;

struct Column
{
    QString name;
    int type = 0;

    bool isKey() const { return type & kTypeKey; }
    bool isStream() const { return (type & ~kTypeNullable) == (kTypeString | kTypeValid); }
    bool isString() const { return (type & kTypeString) && !isStream(); }
    int width() const { return type & kTypeWidth; }
};

/// A field's value; the bytes of a stream column.
using Value = std::variant<std::monostate, int, QString, QByteArray>;

struct Row
{
    enum class Kind { Add, Change, Remove } kind;
    /// The columns that the row carries, by their index, with their values.
    QList<std::pair<int, Value>> values;
};

/// A table or column name quoted for a query.
QString quotedName(const QString& name);

/// Applies a transform's rows of the tables of names and columns: the tables that `tables` adds,
/// with the columns of `columns`, the tables that it removes, and the columns that `columns` adds
/// to a table after its own. `held` has the columns of each table of the database and follows
/// what changed. Names reach a query quoted and only where they are plain names. Empty when it
/// applied, else why not; an added table that the database holds or a removed one that it lacks
/// passes where `suppressed` has the transform's flag for it.
QString applySchema(LibmsiDatabase* database, QHash<QString, QList<Column>>& held,
                    const QList<Row>& tables, const QList<Row>& columns, std::uint16_t suppressed);

} // namespace platform::msi::tables
