#include "virtualphone/content/schema.h"

#include <QLockFile>

#include <algorithm>

namespace virtualphone {
namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema[] = {
    "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL,"
    " folder INTEGER NOT NULL, status INTEGER NOT NULL, data BLOB NOT NULL)",
    "CREATE INDEX items_by_folder ON items (kind, folder, id, status)",

    "CREATE TABLE numbers (contact INTEGER NOT NULL REFERENCES items ON DELETE CASCADE,"
    " digits TEXT NOT NULL)",
    "CREATE INDEX numbers_by_digits ON numbers (digits)",
    "CREATE INDEX numbers_by_ending ON numbers (substr(digits, -7))",
    "CREATE INDEX numbers_by_contact ON numbers (contact)",

    "CREATE TABLE members (owner INTEGER NOT NULL REFERENCES items ON DELETE CASCADE,"
    " contact INTEGER NOT NULL REFERENCES items ON DELETE CASCADE, extra BLOB NOT NULL,"
    " UNIQUE (owner, contact))",
    "CREATE INDEX members_by_contact ON members (contact)",

    // The user's folders are numbered clear of the phone's own and of those that programs invent.
    "CREATE TABLE folders (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL)",
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('folders', 200)",

    "CREATE TABLE changes (position INTEGER PRIMARY KEY AUTOINCREMENT, item INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, folder INTEGER NOT NULL, status INTEGER NOT NULL,"
    " reason INTEGER NOT NULL, arrival INTEGER NOT NULL)",

    "CREATE TABLE calls (number TEXT NOT NULL, time INTEGER NOT NULL)",

    "PRAGMA user_version = 1",
};

/// -1 when the file cannot be read.
int versionOf(platform::Database& database)
{
    const auto rows = database.run("PRAGMA user_version");
    return rows ? rows->value(0).value(0).toInt() : -1;
}

bool createTables(platform::Database& database)
{
    const auto run = [&](const char* sql) { return database.run(sql).has_value(); };
    return run("PRAGMA journal_mode = WAL")
           && database.transact([&] { return std::ranges::all_of(kSchema, run); });
}

} // namespace

bool prepareItemDatabase(platform::Database& database, const QString& lockPath, bool isNewPhone)
{
    if (versionOf(database) != kSchemaVersion) {
        if (!isNewPhone)
            return false;
        QLockFile lock(lockPath);
        if (!lock.lock() || (versionOf(database) == 0 && !createTables(database)))
            return false;
    }
    return versionOf(database) == kSchemaVersion && database.run("PRAGMA foreign_keys = ON");
}

} // namespace virtualphone
