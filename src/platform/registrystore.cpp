#include "platform/registrystore.h"

#include "platform/complaint.h"
#include "platform/folders.h"
#include "platform/namedlock.h"
#include "platform/registrydefaults.h"
#include "platform/resolver.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <optional>

namespace platform {
namespace {

// "path" and "id" are case-folded; "name" keeps the first spelling.
constexpr const char* kSetUp[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = NORMAL",
    "CREATE TABLE IF NOT EXISTS keys (path TEXT PRIMARY KEY, parent TEXT, name TEXT)",
    "CREATE INDEX IF NOT EXISTS keys_by_parent ON keys (parent)",
    ("CREATE TABLE IF NOT EXISTS entries (path TEXT, id TEXT, name TEXT, kind INTEGER, data,"
     " is_default INTEGER, PRIMARY KEY (path, id))"),
    "CREATE TABLE IF NOT EXISTS installed_defaults (content BLOB)",
};

bool isTop(const RegistryStore::Key& key)
{
    return key.size() == 1;
}

QString pathOf(const RegistryStore::Key& key)
{
    return key.join('\\').toCaseFolded();
}

QVariantList entryOf(const RegistryStore::Key& key, const QString& name, const RegistryValue& value)
{
    return {pathOf(key), name.toCaseFolded(), name, int(value.kind), value.data};
}

constexpr QLatin1String kVolatileFile("volatile-keys.db");

/// Keys that every machine has, as the other system's have, whatever its defaults hold: programs
/// look for them before they write below them.
constexpr const char* kMachineKeys[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
};

/// The suite's list of defaults; none when the program runs from a folder that has no list, as
/// one started from the installer's cache does.
std::optional<QByteArray> readDefaultsFile()
{
    QFile file(suiteFolder() + QStringLiteral("/registry.defaults"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::atomic<std::uint32_t> writesOfThisProcess = 0;

} // namespace

std::uint32_t registryWritesOfThisProcess()
{
    return writesOfThisProcess.load();
}

RegistryStore::Key RegistryStore::keyOf(Registry::Part part, const QString& path)
{
    const QLatin1String top(part == Registry::Part::User ? "user" : "machine");
    return Key{top} + path.split('\\', Qt::SkipEmptyParts);
}

std::shared_ptr<RegistryStore> RegistryStore::current()
{
    // Never destroyed: settings are still written while the process ends.
    static auto& store = *new std::shared_ptr<RegistryStore>;
    static std::mutex mutex;

    const QString folder = knownFolder(Folder::Config);
    const std::lock_guard lock(mutex);
    if (!store || store->m_folder != folder)
        store = std::make_shared<RegistryStore>(folder);
    return store;
}

std::shared_ptr<RegistryStore> RegistryStore::currentVolatile(bool create)
{
    static auto& store = *new std::shared_ptr<RegistryStore>;
    static std::mutex mutex;

    // The file is asked for each time: a restart empties the folder under a running process too.
    const QString folder = knownFolder(Folder::Runtime);
    const bool exists = QFile::exists(folder + '/' + kVolatileFile);
    const std::lock_guard lock(mutex);
    if (!exists)
        store.reset();
    if (store && store->m_folder == folder)
        return store;
    if (!exists && !create)
        return {};
    store = std::make_shared<RegistryStore>(folder, Kind::Volatile);
    return store;
}

RegistryStore::RegistryStore(const QString& folder, Kind kind)
    : m_folder(folder)
    , m_kind(kind)
{
    // One process at a time creates the file or sets a damaged one aside.
    NamedLock opening(QStringLiteral("registry-opening"));
    opening.lock();

    const QString path =
        folder + '/'
        + (kind == Kind::Volatile ? QString(kVolatileFile) : QStringLiteral("registry.db"));
    m_writable = open(path);
    if (m_damaged) {
        setAside(path);
        m_writable = open(path);
    }
    if (!m_writable) {
        complainOfUnwritable(folder);
        open(QStringLiteral(":memory:"));
    }
}

bool RegistryStore::open(const QString& path)
{
    m_database.emplace(path);
    if (!isSound())
        return false;
    for (const char* sql : kSetUp) {
        if (!m_database->run(sql))
            return false;
    }
    if (m_kind == Kind::Volatile)
        return true;
    for (const char* name : kMachineKeys) {
        // Asked first, so that a store that can only be read still opens.
        const Key key = keyOf(Registry::Part::Machine, QString::fromLatin1(name));
        if (!hasKey(key) && !insertKey(key))
            return false;
    }
    return installDefaults();
}

bool RegistryStore::isSound()
{
    const auto findings = m_database->run("PRAGMA quick_check");
    m_damaged = findings ? *findings != Database::Rows{{"ok"}} : m_database->isDamaged();
    return findings && !m_damaged;
}

void RegistryStore::setAside(const QString& path)
{
    const QString kept =
        path + QDateTime::currentDateTime().toString(u"'.damaged-'yyyyMMdd-HHmmsszzz");
    if (!QFile::rename(path, kept))
        return;
    QFile::rename(path + "-wal", kept + "-wal");
    m_database.reset();
    QFile::remove(path + "-shm");
    complainOnce(QStringLiteral("The settings were damaged, so the defaults are used. "
                                "The damaged file is kept as %1.")
                     .arg(kept));
}

/// Renews the defaults when the suite's list has changed. Values that were written stay, and so
/// do the defaults installed before when there is no list to compare with.
bool RegistryStore::installDefaults()
{
    const std::optional<QByteArray> list = readDefaultsFile();
    if (!list)
        return true;
    const QByteArray& content = *list;
    if (m_database->run("SELECT content FROM installed_defaults") == Database::Rows{{content}})
        return true;

    const auto insert = [this](const RegistryDefault& entry) {
        const Key key = keyOf(entry.path.registry.part(), entry.path.key);
        return insertKey(key)
               && m_database->run("INSERT OR IGNORE INTO entries VALUES (?, ?, ?, ?, ?, 1)",
                                  entryOf(key, entry.name, entry.value));
    };
    return m_database->transact([&] {
        return m_database->run("DELETE FROM entries WHERE is_default")
               && std::ranges::all_of(parseRegistryDefaults(QString::fromUtf8(content)), insert)
               && m_database->run("DELETE FROM installed_defaults")
               && m_database->run("INSERT INTO installed_defaults VALUES (?)", {content});
    });
}

QVariant RegistryStore::value(const Key& key, const QString& name)
{
    const Database::Rows rows = read("SELECT kind, data FROM entries WHERE path = ? AND id = ?",
                                     {pathOf(key), name.toCaseFolded()});
    if (rows.isEmpty())
        return {};
    return RegistryValue{RegistryValue::Kind(rows[0][0].toInt()), rows[0][1]}.toVariant();
}

bool RegistryStore::hasKey(const Key& key)
{
    return isTop(key) || !readNames("SELECT name FROM keys WHERE path = ?", key).isEmpty();
}

QStringList RegistryStore::subkeys(const Key& key)
{
    return readNames("SELECT name FROM keys WHERE parent = ? ORDER BY path", key);
}

QStringList RegistryStore::valueNames(const Key& key)
{
    return readNames("SELECT name FROM entries WHERE path = ? ORDER BY id", key);
}

bool RegistryStore::createKey(const Key& key)
{
    return write([&] { return insertKey(key); });
}

bool RegistryStore::setValue(const Key& key, const QString& name, const QVariant& value)
{
    const QVariantList entry = entryOf(key, name, RegistryValue::from(value));
    return write([&] {
        return insertKey(key)
               && m_database->run("INSERT INTO entries VALUES (?1, ?2, ?3, ?4, ?5, 0) ON CONFLICT"
                                  " DO UPDATE SET kind = ?4, data = ?5, is_default = 0",
                                  entry);
    });
}

bool RegistryStore::removeValue(const Key& key, const QString& name)
{
    return write([&] {
        return m_database
            ->run("DELETE FROM entries WHERE path = ? AND id = ?",
                  {pathOf(key), name.toCaseFolded()})
            .has_value();
    });
}

bool RegistryStore::removeKey(const Key& key)
{
    if (isTop(key))
        return false;

    const QVariantList paths{pathOf(key), QString(pathOf(key) + '\\')};
    return write([&] {
        return m_database->run("DELETE FROM entries WHERE path = ? OR instr(path, ?) = 1", paths)
               && m_database->run("DELETE FROM keys WHERE path = ? OR instr(path, ?) = 1", paths);
    });
}

bool RegistryStore::removeInstalledDefaults()
{
    return write([&] {
        const auto paths = m_database->run("SELECT DISTINCT path FROM entries WHERE is_default");
        if (!paths || !m_database->run("DELETE FROM entries WHERE is_default")
            || !m_database->run("DELETE FROM installed_defaults"))
            return false;
        return std::ranges::all_of(*paths, [this](const QVariantList& row) {
            return removeWhileEmpty(row.first().toString());
        });
    });
}

bool RegistryStore::removeWhileEmpty(QString path)
{
    while (true) {
        const auto held = m_database->run("SELECT (SELECT count(*) FROM entries WHERE path = ?1)"
                                          " + (SELECT count(*) FROM keys WHERE parent = ?1)",
                                          {path});
        const auto parent = m_database->run("SELECT parent FROM keys WHERE path = ?", {path});
        if (!held || !parent)
            return false;
        // The parts themselves, and a key that holds something, stay.
        if (parent->isEmpty() || held->value(0).value(0).toInt() != 0)
            return true;
        if (!m_database->run("DELETE FROM keys WHERE path = ?", {path}))
            return false;
        path = parent->first().first().toString();
    }
}

bool RegistryStore::insertKey(const Key& key)
{
    for (qsizetype depth = 1; depth < key.size(); ++depth) {
        if (!m_database->run("INSERT OR IGNORE INTO keys VALUES (?, ?, ?)",
                             {pathOf(key.first(depth + 1)), pathOf(key.first(depth)), key[depth]}))
            return false;
    }
    return true;
}

Database::Rows RegistryStore::read(const char* sql, const QVariantList& arguments)
{
    const std::lock_guard lock(m_mutex);
    return m_database->run(sql, arguments).value_or(Database::Rows());
}

QStringList RegistryStore::readNames(const char* sql, const Key& key)
{
    QStringList names;
    for (const QVariantList& row : read(sql, {pathOf(key)}))
        names.append(row.first().toString());
    return names;
}

bool RegistryStore::write(const std::function<bool()>& writes)
{
    const std::lock_guard lock(m_mutex);
    if (!m_writable || !m_database->transact(writes)) {
        complainOfUnwritable(m_folder);
        return false;
    }
    ++writesOfThisProcess;
    m_written.set();
    return true;
}

} // namespace platform
