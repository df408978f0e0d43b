#include "platform/database.h"

#include <QFile>

#include <sqlite3.h>

namespace platform {
namespace {

constexpr int kWaitForOtherWritersMs = 60'000;

/// Unless told otherwise before its first connection, SQLite counts every allocation of every
/// connection under one lock of the whole process, so that connections used on several threads
/// at once take turns there. Nothing here asks SQLite for those counts.
void stopCountingMemory()
{
    static const bool stopped = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(stopped);
}

sqlite3* connectTo(const QString& path, Database::Opening opening)
{
    stopCountingMemory();
    sqlite3* connection = nullptr;
    const int flags = SQLITE_OPEN_READWRITE
                      | (opening == Database::Opening::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, flags, nullptr);
    sqlite3_busy_timeout(connection, kWaitForOtherWritersMs);
    return connection;
}

void bind(sqlite3_stmt* statement, int position, const QVariant& value)
{
    const QByteArray bytes = value.toByteArray();
    const int size = int(bytes.size());
    if (value.typeId() == QMetaType::QString)
        sqlite3_bind_text(statement, position, bytes.constData(), size, SQLITE_TRANSIENT);
    else if (value.typeId() == QMetaType::QByteArray)
        sqlite3_bind_blob(statement, position, bytes.constData(), size, SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(statement, position, value.toLongLong());
}

QVariant readColumn(sqlite3_stmt* statement, int column)
{
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_INTEGER)
        return sqlite3_column_int64(statement, column);

    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const QByteArray bytes(data, sqlite3_column_bytes(statement, column));
    return type == SQLITE_TEXT ? QVariant(QString::fromUtf8(bytes.constData(), bytes.size()))
                               : QVariant(bytes);
}

QVariantList readRow(sqlite3_stmt* statement)
{
    QVariantList row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column)
        row.append(readColumn(statement, column));
    return row;
}

} // namespace

Database::Database(const QString& path, Opening opening)
    : m_connection(connectTo(path, opening), sqlite3_close)
{}

sqlite3_stmt* Database::prepare(const char* sql, int& status)
{
    if (const auto known = m_statements.find(std::string_view(sql)); known != m_statements.end())
        return known->second.get();

    sqlite3_stmt* statement = nullptr;
    status = sqlite3_prepare_v2(m_connection.get(), sql, -1, &statement, nullptr);
    if (statement)
        m_statements.emplace(sql, Statement(statement, sqlite3_finalize));
    return statement;
}

std::optional<Database::Rows> Database::run(const char* sql, const QVariantList& arguments)
{
    Rows rows;
    int status = SQLITE_OK;
    if (sqlite3_stmt* statement = prepare(sql, status)) {
        for (int index = 0; index < arguments.size(); ++index)
            bind(statement, index + 1, arguments[index]);
        while ((status = sqlite3_step(statement)) == SQLITE_ROW)
            rows.append(readRow(statement));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    m_damaged |= status == SQLITE_CORRUPT || status == SQLITE_NOTADB;
    return status == SQLITE_DONE ? std::optional(rows) : std::nullopt;
}

bool Database::transact(const std::function<bool()>& writes)
{
    if (!run("BEGIN IMMEDIATE"))
        return false;
    if (writes() && run("COMMIT"))
        return true;
    run("ROLLBACK");
    return false;
}

} // namespace platform
