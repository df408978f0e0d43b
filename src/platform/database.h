#pragma once

#include "platform/export.h"

#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// A connection to an SQLite file, for small queries. One thread uses it at a time.
class KAVREL_EXPORT Database
{
public:
    using Rows = QList<QVariantList>;

    /// Whether a file that is not there is made.
    enum class Opening { CreateIfMissing, ExistingOnly };

    /// A file that cannot be opened leaves a connection on which every statement fails.
    explicit Database(const QString& path, Opening opening = Opening::CreateIfMissing);

    /// Runs one statement whose "?" take the texts, byte arrays and numbers given.
    std::optional<Rows> run(const char* sql, const QVariantList& arguments = {});

    /// Keeps all that `writes` does when it returns true, else nothing.
    bool transact(const std::function<bool()>& writes);

    /// Whether a statement has found the file to be no database, or a broken one.
    bool isDamaged() const { return m_damaged; }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    /// Compiles each text once. Null, with the reason in `status`, when that fails.
    sqlite3_stmt* prepare(const char* sql, int& status);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
    std::map<std::string, Statement, std::less<>> m_statements;
    bool m_damaged = false;
};

} // namespace platform
