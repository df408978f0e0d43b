#include "platform/msi/query.h"

#include "platform/msi/transform.h"
#include "platform/msi/transformschema.h"
#include "platform/msi/transformsummary.h"

#include "platform/codepage.h"
#include "platform/storage/storage.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <sys/mman.h>
#include <unistd.h>

#include <limits>
#include <optional>
#include <variant>

namespace platform::msi {
namespace {

/// The mark that starts the stream name of a table, and the units that pack its characters.
constexpr char16_t kTableMark = 0x4840;
constexpr char16_t kTwoCharacters = 0x3800;
constexpr char16_t kOneCharacter = 0x4800;
constexpr char16_t kPackedEnd = 0x4840;

/// The pool's second word has this bit when its string references take three bytes.
constexpr std::uint16_t kLongReferences = 0x8000;
constexpr qsizetype kShortReference = 2;
constexpr qsizetype kLongReference = 3;

/// A row's mask: an odd one adds a row, whose number of columns is in its upper byte; another
/// names the columns that it changes besides the keys, bit i for column i; 0 removes the row.
constexpr std::uint16_t kAddsRow = 0x1;
constexpr int kMaskedColumns = 16;

/// The streams of a transform that hold its strings, and its summary.
const QString kStringPool = QStringLiteral("_StringPool");
const QString kStringData = QStringLiteral("_StringData");
const QString kSummaryStream = QChar(5) + QStringLiteral("SummaryInformation");

using tables::Column;
using tables::kTypeKey;
using tables::kTypeString;
using tables::kTypeTemporary;
using tables::kTypeValid;
using tables::quotedName;
using tables::Row;
using tables::Value;

/// The tables that list the others' names and columns, which neither lists.
const QString kTablesTable = QStringLiteral("_Tables");
const QString kColumnsTable = QStringLiteral("_Columns");
const QList<Column> kTablesColumns = {
    {QStringLiteral("Name"), kTypeValid | kTypeString | kTypeKey | 64},
};
const QList<Column> kColumnsColumns = {
    {QStringLiteral("Table"), kTypeValid | kTypeString | kTypeKey | 64},
    {QStringLiteral("Number"), kTypeValid | kTypeKey | 2},
    {QStringLiteral("Name"), kTypeValid | kTypeString | 64},
    {QStringLiteral("Type"), kTypeValid | 2},
};

/// A transform as its compound file holds it: its strings and their code page, the rows of each
/// table, those of the tables of names and columns apart, the streams that its rows set, by their
/// names, and what its summary says.
struct TransformFile
{
    QStringList strings;
    int codePage = 0;
    qsizetype referenceSize = kShortReference;
    QList<std::pair<QString, QByteArray>> tables;
    QHash<QString, QByteArray> schema;
    QHash<QString, QByteArray> rowStreams;
    TransformSummary summary;
};

QChar packedCharacter(int index)
{
    static const QString characters =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._");
    return characters[index & 0x3F];
}

/// A stream's name with the characters that it packs unpacked.
QString unpackedName(QStringView name)
{
    QString table;
    for (const QChar unit : name) {
        const char16_t u = unit.unicode();
        if (u >= kTwoCharacters && u < kOneCharacter) {
            table += packedCharacter(u - kTwoCharacters);
            table += packedCharacter((u - kTwoCharacters) >> 6);
        } else if (u >= kOneCharacter && u < kPackedEnd) {
            table += packedCharacter(u - kOneCharacter);
        } else {
            table += unit;
        }
    }
    return table;
}

/// The table whose rows a stream holds; none for a stream of another kind.
std::optional<QString> tableOfStream(const QString& name)
{
    if (name.isEmpty() || name[0] != QChar(kTableMark))
        return std::nullopt;
    return unpackedName(QStringView(name).mid(1));
}

std::uint32_t littleEndian(const QByteArray& bytes, qsizetype offset, qsizetype size)
{
    std::uint32_t value = 0;
    for (qsizetype index = size - 1; index >= 0; --index)
        value = (value << 8) | std::uint8_t(bytes[offset + index]);
    return value;
}

/// The strings of the pool, numbered from 1. Each entry of the pool is a length and a count of
/// uses; a length of 0 with uses means that the next entry holds the length in full.
std::optional<QStringList> readStrings(const QByteArray& pool, const QByteArray& data,
                                       qsizetype* referenceSize, int* codePage)
{
    if (pool.size() < 4 || pool.size() % 4 != 0)
        return std::nullopt;
    const std::uint32_t header = littleEndian(pool, 0, 4);
    *referenceSize = (header >> 16) & kLongReferences ? kLongReference : kShortReference;
    *codePage = int(header & 0xFFFF) | int(((header >> 16) & ~kLongReferences) << 16);
    const QByteArray charset = charsetOfCodePage(*codePage == 0 ? kSystemCodePage : *codePage);

    QStringList strings;
    qsizetype offset = 0;
    for (qsizetype entry = 4; entry < pool.size(); entry += 4) {
        std::uint32_t length = littleEndian(pool, entry, 2);
        const std::uint32_t uses = littleEndian(pool, entry + 2, 2);
        if (length == 0 && uses != 0) {
            entry += 4;
            if (entry >= pool.size())
                return std::nullopt;
            length = littleEndian(pool, entry, 4);
        }
        if (length > std::uint32_t(data.size() - offset))
            return std::nullopt;
        const std::optional<QString> text = decodeText(data.mid(offset, length), charset);
        if (!text)
            return std::nullopt;
        strings.append(*text);
        offset += length;
    }
    return strings;
}

/// The whole of a stream of the transform; none when it cannot be read.
std::optional<QByteArray> streamBytes(IStorage& root, const StorageElement& element)
{
    constexpr std::uint32_t kReading = STGM_READ | STGM_SHARE_EXCLUSIVE;
    const auto stream = root.openStream(element.name, kReading);
    if (!stream || element.size > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    QByteArray bytes(qsizetype(element.size), Qt::Uninitialized);
    std::uint32_t read = 0;
    if ((*stream)->read(bytes.data(), std::uint32_t(bytes.size()), &read) != 0
        || read != std::uint32_t(bytes.size()))
        return std::nullopt;
    return bytes;
}

/// The transform's strings, table streams, row streams and summary, or why it cannot be read.
std::variant<TransformFile, QString> readTransformFile(IStorage& root)
{
    const auto elements = root.elements();
    if (!elements)
        return QStringLiteral("its streams cannot be listed");

    TransformFile transform;
    std::optional<QByteArray> pool;
    std::optional<QByteArray> data;
    for (const StorageElement& element : *elements) {
        if (element.type != STGTY_STREAM)
            continue;
        std::optional<QByteArray> bytes = streamBytes(root, element);
        if (!bytes)
            return QStringLiteral("its stream %1 cannot be read").arg(unpackedName(element.name));
        const std::optional<QString> table = tableOfStream(element.name);
        if (element.name == kSummaryStream) {
            const std::optional<TransformSummary> summary = readTransformSummary(*bytes);
            if (!summary)
                return QStringLiteral("its summary information is damaged");
            transform.summary = *summary;
        } else if (!table) {
            transform.rowStreams.insert(unpackedName(element.name), *bytes);
        } else if (*table == kStringPool) {
            pool = bytes;
        } else if (*table == kStringData) {
            data = bytes;
        } else if (*table == kTablesTable || *table == kColumnsTable) {
            transform.schema.insert(*table, *bytes);
        } else if (!bytes->isEmpty()) {
            transform.tables.append({*table, *bytes});
        }
    }
    if (!pool || !data)
        return QStringLiteral("it holds no strings");
    const std::optional<QStringList> strings =
        readStrings(*pool, *data, &transform.referenceSize, &transform.codePage);
    if (!strings)
        return QStringLiteral("its strings are damaged");
    transform.strings = *strings;
    return transform;
}

/// The stored columns of every table of the database, in their order.
QHash<QString, QList<Column>> readColumns(LibmsiDatabase* database)
{
    QHash<QString, QList<std::pair<int, Column>>> numbered;
    runQuery(database, QStringLiteral("SELECT `Table`, `Number`, `Name`, `Type` FROM `_Columns`"),
             nullptr, [&numbered](const LibmsiRecord* r) {
                 const Column column{fieldText(r, 3), fieldNumber(r, 4)};
                 if (!(column.type & kTypeTemporary))
                     numbered[fieldText(r, 1)].append({fieldNumber(r, 2), column});
             });
    QHash<QString, QList<Column>> columns;
    for (auto table = numbered.begin(); table != numbered.end(); ++table) {
        std::ranges::sort(*table, {}, &std::pair<int, Column>::first);
        for (const auto& [number, column] : *table)
            columns[table.key()].append(column);
    }
    return columns;
}

/// Reads the rows of one table's stream, each as wide as the columns it carries.
class RowReader
{
public:
    RowReader(const TransformFile& transform, const QString& table, const QList<Column>& columns,
              const QByteArray& bytes)
        : m_transform(transform)
        , m_table(table)
        , m_columns(columns)
        , m_bytes(bytes)
    {}

    /// The rows, or why they cannot be read.
    std::variant<QList<Row>, QString> read()
    {
        QList<Row> rows;
        while (m_offset < m_bytes.size()) {
            if (!fits(2))
                return QStringLiteral("a row is cut short");
            const std::uint16_t mask = std::uint16_t(take(2));
            std::variant<Row, QString> row = readRow(mask);
            if (const QString* reason = std::get_if<QString>(&row))
                return *reason;
            rows.append(std::get<Row>(row));
        }
        return rows;
    }

private:
    std::variant<Row, QString> readRow(std::uint16_t mask)
    {
        Row row;
        QList<int> present;
        if (mask & kAddsRow) {
            row.kind = Row::Kind::Add;
            const int count = mask >> 8;
            if (count > m_columns.size())
                return QStringLiteral("a row has more columns than the table");
            for (int index = 0; index < count; ++index)
                present.append(index);
        } else {
            row.kind = mask == 0 ? Row::Kind::Remove : Row::Kind::Change;
            for (int index = 0; index < kMaskedColumns; ++index) {
                const bool named = mask & (1u << index);
                if (named && index >= m_columns.size())
                    return QStringLiteral("a row names a column that the table lacks");
                if (index < m_columns.size() && (named || m_columns[index].isKey()))
                    present.append(index);
            }
        }
        QStringList streamName{m_table};
        for (const int index : present) {
            const Column& column = m_columns[index];
            std::variant<Value, QString> value = readValue(column);
            if (const QString* reason = std::get_if<QString>(&value))
                return *reason;
            if (column.isKey())
                streamName.append(keyText(std::get<Value>(value)));
            row.values.append({index, std::get<Value>(value)});
        }
        // A stream column's data is a stream of the transform named by the table and the row's
        // keys, which come first in a row.
        for (auto& [index, value] : row.values) {
            if (!m_columns[index].isStream() || std::holds_alternative<std::monostate>(value))
                continue;
            const QString name = streamName.join(u'.');
            const auto data = m_transform.rowStreams.constFind(name);
            if (data == m_transform.rowStreams.cend())
                return QStringLiteral("a row names the stream %1, which the transform lacks")
                    .arg(name);
            value = *data;
        }
        return row;
    }

    static QString keyText(const Value& value)
    {
        if (const int* number = std::get_if<int>(&value))
            return QString::number(*number);
        if (const QString* text = std::get_if<QString>(&value))
            return *text;
        return {};
    }

    std::variant<Value, QString> readValue(const Column& column)
    {
        const qsizetype size = column.isString() ? m_transform.referenceSize
                                                 : (column.isStream() ? 2 : column.width());
        if ((size != 2 && size != 3 && size != 4) || !fits(size))
            return QStringLiteral("a row is cut short");
        const std::uint32_t stored = take(size);
        if (stored == 0)
            return Value();
        if (column.isStream())
            return Value(QByteArray()); // its stream is found once the row's keys are read
        if (column.isString()) {
            if (stored > std::uint32_t(m_transform.strings.size()))
                return QStringLiteral("a row names a string that the transform lacks");
            return Value(m_transform.strings[stored - 1]);
        }
        // Numbers are stored with their sign bit turned over, so that 0 stands for none.
        if (size == 2)
            return Value(int(std::int16_t(std::uint16_t(stored ^ 0x8000))));
        return Value(int(std::int32_t(stored ^ 0x80000000u)));
    }

    bool fits(qsizetype size) const { return m_offset + size <= m_bytes.size(); }

    std::uint32_t take(qsizetype size)
    {
        const std::uint32_t value = littleEndian(m_bytes, m_offset, size);
        m_offset += size;
        return value;
    }

    const TransformFile& m_transform;
    QString m_table;
    QList<Column> m_columns;
    QByteArray m_bytes;
    qsizetype m_offset = 0;
};

bool setStream(LibmsiRecord* record, unsigned field, const QByteArray& bytes)
{
    GBytes* data = g_bytes_new(bytes.constData(), gsize(bytes.size()));
    GObjectPointer<GInputStream> input(g_memory_input_stream_new_from_bytes(data));
    g_bytes_unref(data);
    GError* error = nullptr;
    const bool set =
        libmsi_record_set_stream(record, field, input.get(), gsize(bytes.size()), nullptr, &error);
    if (error)
        g_error_free(error);
    return set && !error;
}

/// Sets the fields of `record` from `first` on to the values; false where one cannot be set.
bool setFields(LibmsiRecord* record, unsigned first, const QList<Value>& values)
{
    bool set = true;
    for (qsizetype index = 0; index < values.size(); ++index) {
        const unsigned field = first + unsigned(index);
        if (const int* number = std::get_if<int>(&values[index]))
            set &= bool(libmsi_record_set_int(record, field, *number));
        else if (const QString* text = std::get_if<QString>(&values[index]))
            set &= bool(libmsi_record_set_string(record, field, text->toUtf8().constData()));
        else if (const QByteArray* bytes = std::get_if<QByteArray>(&values[index]))
            set &= setStream(record, field, *bytes);
    }
    return set;
}

/// Applies the rows of one table through queries whose values travel as parameters.
class TableWriter
{
public:
    TableWriter(LibmsiDatabase* database, const QString& table, const QList<Column>& columns,
                std::uint16_t suppressed)
        : m_database(database)
        , m_table(table)
        , m_columns(columns)
        , m_suppressed(suppressed)
    {}

    /// Empty when it applied, else why not.
    QString apply(const Row& row)
    {
        QList<Value> keys;
        QStringList keyNames;
        QList<Value> values;
        QStringList valueNames;
        for (const auto& [index, value] : row.values) {
            const Column& column = m_columns[index];
            (column.isKey() ? keys : values).append(value);
            (column.isKey() ? keyNames : valueNames).append(quotedName(column.name));
        }
        if (keyNames.isEmpty())
            return QStringLiteral("the table %1 has no key").arg(m_table);
        const bool exists = holds(keyNames, keys);
        switch (row.kind) {
        case Row::Kind::Add:
            if (exists && lets(TransformSummary::AddExistingRow))
                return {};
            if (exists)
                return QStringLiteral("it adds a row that the table %1 holds").arg(m_table);
            return run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quotedName(m_table), (keyNames + valueNames).join(u", "),
                                placeholders(keyNames.size() + valueNames.size()).join(u", ")),
                       keys + values);
        case Row::Kind::Change:
            if (!exists && lets(TransformSummary::ChangeMissingRow))
                return {};
            if (!exists)
                return QStringLiteral("it changes a row that the table %1 lacks").arg(m_table);
            if (valueNames.isEmpty())
                return {};
            return run(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(quotedName(m_table), assignments(valueNames).join(u", "),
                                assignments(keyNames).join(QStringLiteral(" AND "))),
                       values + keys);
        case Row::Kind::Remove:
            if (!exists && lets(TransformSummary::RemoveMissingRow))
                return {};
            if (!exists)
                return QStringLiteral("it removes a row that the table %1 lacks").arg(m_table);
            return run(
                QStringLiteral("DELETE FROM %1 WHERE %2")
                    .arg(quotedName(m_table), assignments(keyNames).join(QStringLiteral(" AND "))),
                keys);
        }
        return {};
    }

private:
    /// Whether the transform lets the conflict pass, leaving the row as the table has it.
    bool lets(TransformSummary::Suppressed conflict) const { return m_suppressed & conflict; }

    static QStringList placeholders(qsizetype count)
    {
        QStringList marks;
        for (qsizetype index = 0; index < count; ++index)
            marks.append(QStringLiteral("?"));
        return marks;
    }

    static QStringList assignments(const QStringList& names)
    {
        QStringList parts;
        for (const QString& name : names)
            parts.append(name + QStringLiteral(" = ?"));
        return parts;
    }

    bool holds(const QStringList& keyNames, const QList<Value>& keys) const
    {
        GObjectPointer<LibmsiRecord> parameters(libmsi_record_new(guint(keys.size())));
        setFields(parameters.get(), 1, keys);
        bool found = false;
        runQuery(m_database,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                     .arg(keyNames.first(), quotedName(m_table),
                          assignments(keyNames).join(QStringLiteral(" AND "))),
                 parameters.get(), [&found](const LibmsiRecord*) { found = true; });
        return found;
    }

    QString run(const QString& sql, const QList<Value>& values) const
    {
        GObjectPointer<LibmsiRecord> parameters(libmsi_record_new(guint(values.size())));
        if (!setFields(parameters.get(), 1, values) || !runQuery(m_database, sql, parameters.get()))
            return QStringLiteral("a row of the table %1 cannot be written").arg(m_table);
        return {};
    }

    LibmsiDatabase* m_database;
    QString m_table;
    QList<Column> m_columns;
    std::uint16_t m_suppressed;
};

/// The code page of the database's strings; 0 where they are of none.
std::optional<int> codePageOf(LibmsiDatabase* database)
{
    const int descriptor = memfd_create("codepage", MFD_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    GError* error = nullptr;
    const bool exported = libmsi_database_export(database, "_ForceCodepage", descriptor, &error);
    if (error)
        g_error_free(error);
    QByteArray text(64, '\0');
    const ssize_t size = exported ? pread(descriptor, text.data(), text.size(), 0) : -1;
    close(descriptor);
    if (size <= 0)
        return std::nullopt;
    text.truncate(size);
    // The export is two empty lines, then the code page and the table's name.
    const QList<QByteArray> lines = text.trimmed().split('\t');
    bool number = false;
    const int codePage = lines.value(0).toInt(&number);
    return number ? std::optional<int>(codePage) : std::nullopt;
}

/// Empty when the transform's strings may be written into the database, else why not: their
/// code page is to be the database's unless either is of none, or the transform lets that pass
/// and the database's code page holds every one of them.
QString codePageCondition(LibmsiDatabase* database, const TransformFile& transform)
{
    const std::optional<int> codePage = codePageOf(database);
    if (!codePage)
        return QStringLiteral("the code page of the package cannot be read");
    if (*codePage == 0 || transform.codePage == 0 || *codePage == transform.codePage
        || *codePage == kUtf8CodePage)
        return {};
    if (!(transform.summary.suppressed & TransformSummary::OtherCodePage))
        return QStringLiteral("its strings are in the code page %1, the package's in %2")
            .arg(transform.codePage)
            .arg(*codePage);
    const QByteArray charset = charsetOfCodePage(*codePage);
    for (const QString& text : transform.strings) {
        const std::optional<QByteArray> bytes = encodeText(text, charset);
        if (!bytes || decodeText(*bytes, charset) != text)
            return QStringLiteral(
                       "its string \"%1\" cannot be written in the package's code page %2")
                .arg(text)
                .arg(*codePage);
    }
    return {};
}

/// What the database says of itself for the transform's conditions: its properties, and the
/// platform that its summary information names.
PackageIdentity identityOf(LibmsiDatabase* database)
{
    PackageIdentity identity;
    const QHash<QString, QString*> wanted = {
        {QStringLiteral("ProductLanguage"), &identity.language},
        {QStringLiteral("ProductCode"), &identity.productCode},
        {QStringLiteral("ProductVersion"), &identity.version},
        {QStringLiteral("UpgradeCode"), &identity.upgradeCode},
    };
    runQuery(database, QStringLiteral("SELECT `Property`, `Value` FROM `Property`"), nullptr,
             [&wanted](const LibmsiRecord* r) {
                 if (QString* field = wanted.value(fieldText(r, 1)))
                     *field = fieldText(r, 2);
             });
    GError* error = nullptr;
    GObjectPointer<LibmsiSummaryInfo> summary(libmsi_summary_info_new(database, 0, &error));
    if (error)
        g_error_free(error);
    if (summary) {
        error = nullptr;
        const gchar* text =
            libmsi_summary_info_get_string(summary.get(), LIBMSI_PROPERTY_TEMPLATE, &error);
        if (error)
            g_error_free(error);
        else if (text)
            identity.platform = QString::fromUtf8(text).section(u';', 0, 0).trimmed();
    }
    return identity;
}

} // namespace

QString applyTransform(LibmsiDatabase* database, IStorage& root)
{
    std::variant<TransformFile, QString> read = readTransformFile(root);
    if (const QString* reason = std::get_if<QString>(&read))
        return *reason;
    const TransformFile& transform = std::get<TransformFile>(read);
    if (const QString unmet = unmetCondition(transform.summary, identityOf(database));
        !unmet.isEmpty())
        return unmet;
    if (const QString unmet = codePageCondition(database, transform); !unmet.isEmpty())
        return unmet;
    QHash<QString, QList<Column>> columns = readColumns(database);

    std::variant<QList<Row>, QString> tables =
        RowReader(transform, kTablesTable, kTablesColumns, transform.schema.value(kTablesTable))
            .read();
    std::variant<QList<Row>, QString> tableColumns =
        RowReader(transform, kColumnsTable, kColumnsColumns, transform.schema.value(kColumnsTable))
            .read();
    for (const auto* rows : {&tables, &tableColumns}) {
        if (const QString* reason = std::get_if<QString>(rows))
            return QStringLiteral("%1 in the tables of names and columns").arg(*reason);
    }
    if (const QString failure =
            tables::applySchema(database, columns, std::get<QList<Row>>(tables),
                                std::get<QList<Row>>(tableColumns), transform.summary.suppressed);
        !failure.isEmpty())
        return failure;

    QList<std::pair<QString, QList<Row>>> changes;
    for (const auto& [table, bytes] : transform.tables) {
        if (!columns.contains(table))
            return QStringLiteral("it names the table %1, which the package lacks").arg(table);
        std::variant<QList<Row>, QString> rows =
            RowReader(transform, table, columns.value(table), bytes).read();
        if (const QString* reason = std::get_if<QString>(&rows))
            return QStringLiteral("%1 in the table %2").arg(*reason, table);
        changes.append({table, std::get<QList<Row>>(rows)});
    }
    for (const auto& [table, rows] : changes) {
        TableWriter writer(database, table, columns.value(table), transform.summary.suppressed);
        for (const Row& row : rows) {
            if (const QString failure = writer.apply(row); !failure.isEmpty())
                return failure;
        }
    }
    return {};
}

} // namespace platform::msi
