#pragma once

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace platform {

/// A connection to an SQLite file, for small queries. One thread uses it at a time.
class Database
{
public:
    using Rows = QList<QVariantList>;

    explicit Database(const QString& path);

    /// Runs one statement whose "?" take the texts, byte arrays and numbers given.
    std::optional<Rows> run(const char* sql, const QVariantList& arguments = {});

    /// Keeps all that `writes` does when it returns true, else nothing.
    bool transact(const std::function<bool()>& writes);

    /// Whether a statement has found the file to be no database, or a broken one.
    bool isDamaged() const { return m_damaged; }

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
    bool m_damaged = false;
};

} // namespace platform
