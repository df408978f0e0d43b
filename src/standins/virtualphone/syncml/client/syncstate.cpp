/*
 * Keeps what the client has to remember between sessions, in two databases: its own file holds
 * anchors, held changes, echoes, unfinished marks and offered items, and the item store's file
 * holds mappings and known items. The constructor creates the tables and moves mappings and known
 * items still in the first file into the second. commit() writes a session's ending to the first
 * file in one transaction and then clears known items in the second, while keep() records there
 * what was learnt. An anchor is given out only together with its held changes, so that neither is
 * used without the other.
 */
#include "virtualphone/syncml/client/syncstate.h"

#include "virtualphone/core/phonestore.h"

#include <algorithm>

namespace virtualphone::syncml {
namespace {

// The tables mappings and known are only read and emptied by moveLearntIntoItems(), but have to
// exist: without them its queries fail and the state does not become ready. The table echoes names
// no store, as its spans serve all of them.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS anchors (store TEXT PRIMARY KEY, last TEXT NOT NULL,"
    " position INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS echoes (first INTEGER NOT NULL, last INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS held (store TEXT NOT NULL, number INTEGER NOT NULL,"
    " reason INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS mappings (store TEXT NOT NULL, server BLOB NOT NULL,"
    " local BLOB NOT NULL, folder INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS known (store TEXT NOT NULL, number INTEGER NOT NULL,"
    " PRIMARY KEY (store, number))",
    "CREATE TABLE IF NOT EXISTS unfinished (store TEXT PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS offered (store TEXT NOT NULL, number INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY (store, number))",
};

/// The tables that the item store's file holds for the client.
constexpr const char* kLearntSchema[] = {
    "CREATE TABLE IF NOT EXISTS syncml_mappings (store TEXT NOT NULL, server BLOB NOT NULL,"
    " local BLOB NOT NULL, folder INTEGER NOT NULL)",
    // A mapping is forgotten by its store and pair, one at a time.
    "CREATE INDEX IF NOT EXISTS syncml_mappings_by_pair ON syncml_mappings (store, server, local)",
    "CREATE TABLE IF NOT EXISTS syncml_known (store TEXT NOT NULL, number INTEGER NOT NULL,"
    " PRIMARY KEY (store, number))",
};

} // namespace

// The steps run in this order and stop at the first failure, since the move needs the tables of
// both files. After a failure m_isReady is false, and markUnfinished(), offer(), commit() and
// keep() refuse to write.
SyncState::SyncState(const QString& serial, ItemStore& items)
    : m_database(phoneFolder(serial) + u"/syncml.db"_qs)
    , m_items(items)
{
    m_isReady = std::ranges::all_of(
                    kSchema, [&](const char* sql) { return m_database.run(sql).has_value(); })
                && prepareLearntTables() && moveLearntIntoItems();
}

bool SyncState::prepareLearntTables()
{
    return std::ranges::all_of(kLearntSchema,
                               [&](const char* sql) { return m_items.runBeside(sql).has_value(); });
}

bool SyncState::moveLearntIntoItems()
{
    const auto mappings = m_database.run("SELECT store, server, local, folder FROM mappings");
    const auto known = m_database.run("SELECT store, number FROM known");
    if (!mappings || !known)
        return false;
    // The usual case once the rows have moved: nothing is left to copy, and the item store needs
    // no transaction.
    if (mappings->isEmpty() && known->isEmpty())
        return true;
    // Copied first and dropped after: a phone that stops in between copies them again, and a
    // mapping or item already there is not doubled.
    const phone::Code copied = m_items.transactBeside([&] {
        // The table syncml_mappings has no unique key to stop a second copy, so the same pair is
        // deleted before it is inserted. For known items the primary key does that work, and OR
        // IGNORE passes over those already there.
        for (const QVariantList& row : *mappings) {
            if (!m_items.runBeside("DELETE FROM syncml_mappings WHERE store = ? AND server = ?"
                                   " AND local = ?",
                                   {row[0], row[1], row[2]})
                || !m_items.runBeside("INSERT INTO syncml_mappings (store, server, local, folder)"
                                      " VALUES (?, ?, ?, ?)",
                                      row))
                return phone::ESARV_UNKNOWN_ERROR;
        }
        for (const QVariantList& row : *known) {
            if (!m_items.runBeside(
                    "INSERT OR IGNORE INTO syncml_known (store, number) VALUES (?, ?)", row))
                return phone::ESARV_UNKNOWN_ERROR;
        }
        return phone::SARV_OK;
    });
    return phone::succeeded(copied) && m_database.transact([&] {
        return m_database.run("DELETE FROM mappings") && m_database.run("DELETE FROM known");
    });
}

// Gives nothing both for a store without an anchor and for a failed query; the caller cannot tell
// them apart, and either way has no position to go on from.
std::optional<SyncState::Anchor> SyncState::anchor(const QByteArray& store)
{
    const auto rows = m_database.run("SELECT last, position FROM anchors WHERE store = ?",
                                     {QString::fromLatin1(store)});
    if (!rows || rows->isEmpty())
        return std::nullopt;
    // Without its held changes the anchor would forget them; without an anchor the next
    // session is slow and sends every item, those too.
    std::optional<std::vector<HeldChange>> changes = held(QString::fromLatin1(store));
    if (!changes)
        return std::nullopt;
    return Anchor{rows->front()[0].toByteArray(), rows->front()[1].toLongLong(),
                  std::move(*changes)};
}

// Lists the changes in the order in which commit() wrote them. An empty list means that the store
// has none, and no list that the query failed; anchor() and anchors() rely on the difference.
std::optional<std::vector<HeldChange>> SyncState::held(const QString& store)
{
    const auto rows =
        m_database.run("SELECT number, reason FROM held WHERE store = ? ORDER BY rowid", {store});
    if (!rows)
        return std::nullopt;
    std::vector<HeldChange> changes;
    for (const QVariantList& row : *rows)
        changes.push_back({row[0].toLongLong(), row[1].toUInt()});
    return changes;
}

// A failed query gives an empty list, just as having no echoes does.
std::vector<Span> SyncState::echoes()
{
    std::vector<Span> spans;
    if (const auto rows = m_database.run("SELECT first, last FROM echoes ORDER BY first")) {
        for (const QVariantList& row : *rows)
            spans.push_back({row[0].toLongLong(), row[1].toLongLong()});
    }
    return spans;
}

// Marks the stores in one transaction. A store already marked stays so, and its mark goes when
// commit() gets the store among those resynced.
bool SyncState::markUnfinished(const std::vector<QByteArray>& stores)
{
    return m_isReady && m_database.transact([&] {
        return std::ranges::all_of(stores, [&](const QByteArray& store) {
            return m_database
                .run("INSERT OR IGNORE INTO unfinished (store) VALUES (?)",
                     {QString::fromLatin1(store)})
                .has_value();
        });
    });
}

bool SyncState::isUnfinished(const QByteArray& store)
{
    const auto rows = m_database.run("SELECT store FROM unfinished WHERE store = ?",
                                     {QString::fromLatin1(store)});
    return rows && !rows->isEmpty();
}

// An item offered again under its number replaces its old row and gets a new rowid, so offered()
// lists it last: 4 and 7, then 4 again, come back as 7, 4. The rows stay until commit() gets the
// store as delivered.
bool SyncState::offer(const QByteArray& store, const std::vector<Offered>& items)
{
    const QString name = QString::fromLatin1(store);
    return m_isReady && m_database.transact([&] {
        return std::ranges::all_of(items, [&](const Offered& item) {
            return m_database
                .run("INSERT OR REPLACE INTO offered (store, number, data) VALUES (?, ?, ?)",
                     {name, item.number, item.data})
                .has_value();
        });
    });
}

std::optional<std::vector<Offered>> SyncState::offered(const QByteArray& store)
{
    const auto rows = m_database.run("SELECT number, data FROM offered WHERE store = ?"
                                     " ORDER BY rowid",
                                     {QString::fromLatin1(store)});
    if (!rows)
        return std::nullopt;
    std::vector<Offered> items;
    for (const QVariantList& row : *rows)
        items.push_back({row[0].toLongLong(), row[1].toByteArray()});
    return items;
}

// The changes to the client's own file share one transaction, so that an anchor never moves
// without its held changes and echoes. The known items lie in another file and can only follow;
// false may therefore also mean that the transaction was committed but known items stayed.
bool SyncState::commit(const Ending& ending)
{
    const auto& [anchors, echoes, resynced, delivered] = ending;
    const auto clear = [&](const char* sql, const std::vector<QByteArray>& stores) {
        return std::ranges::all_of(stores, [&](const QByteArray& store) {
            return m_database.run(sql, {QString::fromLatin1(store)}).has_value();
        });
    };
    const bool committed = m_isReady && m_database.transact([&] {
        if (!clear("DELETE FROM unfinished WHERE store = ?", resynced)
            || !clear("DELETE FROM offered WHERE store = ?", delivered))
            return false;
        qint64 oldest = std::numeric_limits<qint64>::max();
        for (const auto& [store, anchor] : anchors) {
            oldest = std::min(oldest, anchor.position);
            const QString name = QString::fromLatin1(store);
            // The log before the new position is read no more, nor are the echoes of the
            // server's items: no change that it holds as an addition is left.
            if (!m_database.run("INSERT OR REPLACE INTO anchors (store, last, position)"
                                " VALUES (?, ?, ?)",
                                {name, anchor.last, anchor.position})
                || !m_database.run("DELETE FROM held WHERE store = ?", {name}))
                return false;
            // The old changes were deleted just before, so the anchor's list replaces them whole,
            // and its order becomes the one that held() reads.
            for (const HeldChange& change : anchor.held) {
                if (!m_database.run("INSERT INTO held (store, number, reason) VALUES (?, ?, ?)",
                                    {name, change.number, change.reason}))
                    return false;
            }
        }
        // Inserted before the cleanup below, so a span that the stores are already past goes at
        // once.
        for (const Span& span : echoes) {
            if (!m_database.run("INSERT INTO echoes (first, last) VALUES (?, ?)",
                                {span.from, span.to}))
                return false;
        }
        // No store reads the log before its own position again.
        const auto least = m_database.run("SELECT min(position) FROM anchors");
        // The store furthest behind decides, even one that this ending does not touch: with
        // positions 120 and 90, a span that ends at 90 goes, while one from 85 to 95 stays.
        // Without any anchor min() gives a null, which reads as 0.
        const qint64 needed = least && !least->isEmpty() ? least->front()[0].toLongLong() : oldest;
        return m_database.run("DELETE FROM echoes WHERE last <= ?", {needed}).has_value();
    });
    if (!committed)
        return false;
    // Known items that outlive the anchor are harmless: the log before its position is read no
    // more.
    return std::ranges::all_of(
        anchors, [&](const auto& kept) { return forgetKnown(QString::fromLatin1(kept.first)); });
}

// Called only after the anchor has changed: were the known items dropped first and the change then
// failed, the log would be read from the old position without them.
bool SyncState::forgetKnown(const QString& store)
{
    return phone::succeeded(m_items.transactBeside([&] {
        return m_items.runBeside("DELETE FROM syncml_known WHERE store = ?", {store})
                   ? phone::SARV_OK
                   : phone::ESARV_UNKNOWN_ERROR;
    }));
}

// Removes the anchor with its held changes, then the known items. Mappings, echoes, offered items
// and the unfinished mark stay.
bool SyncState::forget(const QByteArray& store)
{
    // A slow session sends every item, the held ones too.
    const QString name = QString::fromLatin1(store);
    return m_database.transact([&] {
        return m_database.run("DELETE FROM anchors WHERE store = ?", {name})
               && m_database.run("DELETE FROM held WHERE store = ?", {name});
    }) && forgetKnown(name);
}

// A store whose held changes cannot be read is left out, by the same rule as in anchor(). A failed
// query for the anchors gives an empty list.
std::vector<std::pair<QByteArray, SyncState::Anchor>> SyncState::anchors()
{
    std::vector<std::pair<QByteArray, Anchor>> all;
    if (const auto rows =
            m_database.run("SELECT store, last, position FROM anchors ORDER BY store")) {
        for (const QVariantList& row : *rows) {
            std::optional<std::vector<HeldChange>> changes = held(row[0].toString());
            if (changes)
                all.push_back({row[0].toString().toLatin1(),
                               {row[1].toByteArray(), row[2].toLongLong(), std::move(*changes)}});
        }
    }
    return all;
}

// Lists the pairs by rowid, so in the order of insertion; an empty list means a store without
// mappings, and no list a failed query.
std::optional<std::vector<KeptMapping>> SyncState::mappings(const QByteArray& store)
{
    const auto rows = m_items.runBeside(
        "SELECT server, local, folder FROM syncml_mappings WHERE store = ? ORDER BY rowid",
        {QString::fromLatin1(store)});
    if (!rows)
        return std::nullopt;
    std::vector<KeptMapping> kept;
    for (const QVariantList& row : *rows)
        kept.push_back({row[0].toByteArray(), row[1].toByteArray(), row[2].toBool()});
    return kept;
}

std::optional<std::set<qint64>> SyncState::known(const QByteArray& store)
{
    const auto rows = m_items.runBeside("SELECT number FROM syncml_known WHERE store = ?",
                                        {QString::fromLatin1(store)});
    if (!rows)
        return std::nullopt;
    std::set<qint64> numbers;
    for (const QVariantList& row : *rows)
        numbers.insert(row[0].toLongLong());
    return numbers;
}

// Opens no transaction itself, unlike commit(), and stops at the first failure. Statements before
// it may have taken effect when it returns false, unless the caller runs it within a transaction.
bool SyncState::keep(const QByteArray& store, const Learnt& learnt)
{
    const QString name = QString::fromLatin1(store);
    const auto run = [&](const char* sql, const QVariantList& arguments) {
        return m_items.runBeside(sql, arguments).has_value();
    };
    if (!m_isReady
        || (learnt.mappingsCleared && !run("DELETE FROM syncml_mappings WHERE store = ?", {name})))
        return false;
    // Dropping comes after clearing and before adding, so a pair that is both dropped and added
    // stays, for example with another folder flag.
    for (const KeptMapping& mapping : learnt.droppedMappings) {
        if (!run("DELETE FROM syncml_mappings WHERE store = ? AND server = ? AND local = ?",
                 {name, mapping.server, mapping.local}))
            return false;
    }
    // No key guards the pairs, so adding one that is already there makes a second row. After
    // mappingsCleared these become the store's whole list.
    for (const KeptMapping& mapping : learnt.addedMappings) {
        if (!run("INSERT INTO syncml_mappings (store, server, local, folder) VALUES (?, ?, ?, ?)",
                 {name, mapping.server, mapping.local, mapping.isFolder ? 1 : 0}))
            return false;
    }
    for (const qint64 number : learnt.known) {
        if (!run("INSERT OR IGNORE INTO syncml_known (store, number) VALUES (?, ?)",
                 {name, number}))
            return false;
    }
    return true;
}

} // namespace virtualphone::syncml
