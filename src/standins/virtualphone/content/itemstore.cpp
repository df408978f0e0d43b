#include "virtualphone/content/itemstore.h"

#include "virtualphone/content/schema.h"
#include "virtualphone/content/storedform.h"
#include "virtualphone/core/changes.h"
#include "virtualphone/core/phonestore.h"

#include <algorithm>
#include <utility>

namespace virtualphone {
namespace {

using namespace phone;

// A uid is sixteen digits: the end of the phone's serial number, then the item's number.
constexpr int kUidLength = 16;
constexpr int kUidPrefixLength = 6;

constexpr int kLoggedChanges = 100'000;

/// How long reads may share one read of the file, and how many.
constexpr auto kSharedReadAge = std::chrono::milliseconds(10);
constexpr int kSharedReads = 64;

/// The columns of a row that describes an item. Only some queries go on after the status.
enum Column { Number, KindColumn, Folder, Status, Data, Position = Data, Reason, Arrival };

ItemPlace toPlace(const QVariantList& row)
{
    return {row[Number].toLongLong(), Kind(row[KindColumn].toUInt()), row[Folder].toUInt(),
            row[Status].toUInt()};
}

std::uint32_t statusOf(const Content& content)
{
    const auto* message = std::get_if<Message>(&content);
    return message ? message->status() : 0;
}

QString itemsFile(const QString& serial)
{
    return phoneFolder(serial) + u"/items.db"_qs;
}

QString itemsLock(const QString& serial)
{
    return phoneFolder(serial) + u"/items.lock"_qs;
}

} // namespace

ItemStore::ItemStore(const QString& serial)
    : m_uidPrefix(serial.right(kUidPrefixLength).toLatin1())
    , m_database(itemsFile(serial), platform::Database::Opening::ExistingOnly)
    , m_isReady(prepareItemDatabase(m_database, itemsLock(serial), false))
{}

bool ItemStore::make(const QString& serial)
{
    platform::Database database(itemsFile(serial));
    return prepareItemDatabase(database, itemsLock(serial), true);
}

QByteArray ItemStore::uidOf(ItemNumber number) const
{
    return m_uidPrefix
           + QByteArray::number(number).rightJustified(kUidLength - kUidPrefixLength, '0');
}

ItemNumber ItemStore::numberOf(QByteArrayView uid) const
{
    if (uid.size() != kUidLength || !uid.startsWith(m_uidPrefix))
        return 0;
    return uid.sliced(kUidPrefixLength).toLongLong();
}

std::optional<Item> ItemStore::find(ItemNumber number)
{
    joinSharedRead();
    std::vector<Item> items =
        toItems(query("SELECT id, kind, folder, status, data FROM items WHERE id = ?", {number}));
    if (items.empty())
        return std::nullopt;
    return std::move(items.front());
}

std::vector<ItemPlace> ItemStore::list(Kind kind, std::uint32_t folderId)
{
    std::vector<ItemPlace> places;
    for (const QVariantList& row :
         run("SELECT id, kind, folder, status FROM items WHERE kind = ? AND folder = ? ORDER BY id",
             {int(kind), folderId}))
        places.push_back(toPlace(row));
    return places;
}

std::vector<ItemPlace> ItemStore::listLast(Kind kind, std::uint32_t folderId, std::uint32_t count)
{
    std::vector<ItemPlace> places;
    for (const QVariantList& row :
         run("SELECT id, kind, folder, status FROM items WHERE kind = ? AND folder = ?"
             " ORDER BY id DESC LIMIT ?",
             {int(kind), folderId, count}))
        places.push_back(toPlace(row));
    std::reverse(places.begin(), places.end());
    return places;
}

std::vector<Item> ItemStore::all(Kind kind)
{
    return toItems(
        run("SELECT id, kind, folder, status, data FROM items WHERE kind = ? ORDER BY id",
            {int(kind)}));
}

int ItemStore::count(Kind kind)
{
    return int(runForNumber("SELECT count(*) FROM items WHERE kind = ?", {int(kind)}));
}

std::vector<Item> ItemStore::contactsWithNumberLike(const QString& digits)
{
    return toItems(
        run("SELECT id, kind, folder, status, data FROM items WHERE id IN (SELECT contact"
            " FROM numbers WHERE digits BETWEEN ?1 AND ?1 || char(0x10FFFF)"
            " OR substr(digits, -7) = substr(?1, -7)) ORDER BY id",
            {digits}));
}

std::vector<Item> ItemStore::contactsWithNumberHolding(const QString& digits)
{
    return toItems(
        run("SELECT id, kind, folder, status, data FROM items WHERE id IN (SELECT contact"
            " FROM numbers WHERE instr(digits, ?)) ORDER BY id",
            {digits}));
}

std::vector<UserFolder> ItemStore::userFolders()
{
    std::vector<UserFolder> folders;
    for (const QVariantList& row : run("SELECT id, name FROM folders ORDER BY id"))
        folders.push_back({row[0].toUInt(), row[1].toString()});
    return folders;
}

std::vector<Call> ItemStore::calls()
{
    std::vector<Call> calls;
    for (const QVariantList& row : run("SELECT number, time FROM calls ORDER BY rowid"))
        calls.push_back(
            {row[0].toString(), QDateTime::fromSecsSinceEpoch(row[1].toLongLong(), Qt::UTC)});
    return calls;
}

qint64 ItemStore::lastChangePosition()
{
    return runForNumber("SELECT max(position) FROM changes");
}

std::vector<LoggedChange> ItemStore::changesAfter(qint64 position)
{
    std::vector<LoggedChange> changes;
    for (const QVariantList& row :
         run("SELECT item, kind, folder, status, position, reason, arrival"
             " FROM changes WHERE position > ? ORDER BY position",
             {position}))
        changes.push_back({row[Position].toLongLong(), row[Reason].toUInt(), toPlace(row),
                           row[Arrival].toBool()});
    return changes;
}

Code ItemStore::transact(const std::function<Code()>& writes)
{
    Code code = SARV_OK;
    if (!keep(writes, code))
        return failed(code) && !m_failed ? code : kStoreFailure;
    announceChange();
    return code;
}

Code ItemStore::transactBeside(const std::function<Code()>& writes)
{
    Code code = SARV_OK;
    if (!keep(writes, code))
        return failed(code) && !m_failed ? code : kStoreFailure;
    return code;
}

bool ItemStore::keep(const std::function<Code()>& writes, Code& code)
{
    endReading();
    m_failed = false;
    return m_isReady && m_database.transact([&] {
        m_isWriting = true;
        code = writes();
        m_isWriting = false;
        run("DELETE FROM changes WHERE position <= ?", {lastChangePosition() - kLoggedChanges});
        return succeeded(code) && !m_failed;
    });
}

std::optional<ItemStore::Rows> ItemStore::runBeside(const char* sql, const QVariantList& arguments)
{
    if (!m_isReady)
        return std::nullopt;
    // Outside a transaction a statement stands alone: an earlier failure tells nothing of it.
    if (!m_isWriting)
        m_failed = false;
    Rows rows = run(sql, arguments);
    if (m_failed)
        return std::nullopt;
    return rows;
}

ItemPlace ItemStore::add(const Content& content, std::uint32_t folderId, bool isArrival)
{
    ItemPlace place{0, kindOf(content), folderId, statusOf(content)};
    run("INSERT INTO items (kind, folder, status, data) VALUES (?, ?, ?, ?)",
        {int(place.kind), folderId, place.status, toStoredForm(content)});
    place.number = runForNumber("SELECT last_insert_rowid()");
    index(place.number, content);
    log(CA_REASON_ITEM_ADDED, place, isArrival);
    return place;
}

ItemPlace ItemStore::replace(const ItemPlace& place, const Content& content, std::uint32_t folderId)
{
    const ItemPlace now{place.number, place.kind, folderId, statusOf(content)};
    run("UPDATE items SET folder = ?, status = ?, data = ? WHERE id = ?",
        {folderId, now.status, toStoredForm(content), place.number});
    run("DELETE FROM numbers WHERE contact = ?", {place.number});
    run("DELETE FROM members WHERE owner = ?", {place.number});
    index(place.number, content);

    if (folderId == place.folderId) {
        log(CA_REASON_ITEM_UPDATED, now);
    } else {
        log(CA_REASON_ITEM_DELETED, place);
        log(CA_REASON_ITEM_ADDED, now);
    }
    return now;
}

void ItemStore::remove(const ItemPlace& place)
{
    log(CA_REASON_ITEM_DELETED, place);
    for (const QVariantList& row :
         run("SELECT owner FROM members WHERE contact = ?", {place.number}))
        log(CA_REASON_ITEM_UPDATED, {row[0].toLongLong(), Kind::Group});
    run("DELETE FROM items WHERE id = ?", {place.number});
}

std::uint32_t ItemStore::addUserFolder(const QString& name)
{
    return std::uint32_t(
        runForNumber("INSERT INTO folders (name) VALUES (?) RETURNING id", {name}));
}

void ItemStore::renameUserFolder(std::uint32_t id, const QString& name)
{
    run("UPDATE folders SET name = ? WHERE id = ?", {name, id});
}

void ItemStore::removeUserFolder(std::uint32_t id)
{
    for (const Kind kind : {Kind::TextMessage, Kind::MultimediaMessage}) {
        for (const ItemPlace& place : list(kind, id))
            remove(place);
    }
    run("DELETE FROM folders WHERE id = ?", {id});
}

void ItemStore::addCall(const Call& call)
{
    run("INSERT INTO calls (number, time) VALUES (?, ?)",
        {call.number, call.time.toSecsSinceEpoch()});
}

void ItemStore::joinSharedRead()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_sharedReadSince
        && (m_sharedReads >= kSharedReads || now - *m_sharedReadSince >= kSharedReadAge))
        endReading();
    // Without one, each read stands alone.
    if (!m_sharedReadSince && m_isReady && m_database.run("BEGIN")) {
        m_sharedReadSince = now;
        m_sharedReads = 0;
    }
    ++m_sharedReads;
}

void ItemStore::endReading()
{
    if (!std::exchange(m_sharedReadSince, std::nullopt))
        return;
    if (!m_database.run("COMMIT"))
        m_database.run("ROLLBACK");
}

ItemStore::Rows ItemStore::run(const char* sql, const QVariantList& arguments)
{
    endReading();
    return query(sql, arguments);
}

ItemStore::Rows ItemStore::query(const char* sql, const QVariantList& arguments)
{
    // After a failure SQLite may have ended the transaction, and a further write would stand alone.
    std::optional<Rows> rows = m_failed ? std::nullopt : m_database.run(sql, arguments);
    m_failed = !rows;
    return std::move(rows).value_or(Rows());
}

qint64 ItemStore::runForNumber(const char* sql, const QVariantList& arguments)
{
    return run(sql, arguments).value(0).value(0).toLongLong();
}

std::vector<Item> ItemStore::toItems(const Rows& rows)
{
    std::vector<Item> items;
    for (const QVariantList& row : rows) {
        const ItemPlace place = toPlace(row);
        std::optional<Content> content = fromStoredForm(row[Data].toByteArray());
        if (!content || kindOf(*content) != place.kind) {
            m_failed = true;
            return {};
        }
        if (auto* group = std::get_if<Group>(&*content)) {
            for (const QVariantList& member :
                 run("SELECT contact, extra FROM members WHERE owner = ? ORDER BY rowid",
                     {place.number}))
                group->members.push_back({uidOf(member[0].toLongLong()), member[1].toByteArray()});
        }
        items.push_back({place, std::move(*content)});
    }
    return items;
}

void ItemStore::index(ItemNumber number, const Content& content)
{
    if (const auto* contact = std::get_if<Contact>(&content)) {
        for (const Field& field : contact->fields) {
            if (field.category == kCategoryNumber)
                run("INSERT INTO numbers (contact, digits) VALUES (?, ?)",
                    {number, dialledForm(field.text())});
        }
    } else if (const auto* group = std::get_if<Group>(&content)) {
        // A member that is no contact of this phone, or is there already, is left out.
        for (const GroupMember& member : group->members)
            run("INSERT OR IGNORE INTO members (owner, contact, extra)"
                " SELECT ?, id, ? FROM items WHERE id = ? AND kind = ?",
                {number, member.extra, numberOf(member.uid), int(Kind::Contact)});
    }
}

void ItemStore::log(std::uint32_t reason, const ItemPlace& place, bool isArrival)
{
    run("INSERT INTO changes (item, kind, folder, status, reason, arrival) VALUES (?, ?, ?, ?, ?, "
        "?)",
        {place.number, int(place.kind), place.folderId, place.status, reason, int(isArrival)});
}

} // namespace virtualphone
