#pragma once

#include "platform/database.h"
#include "platform/result.h"
#include "virtualphone/content/items.h"

#include <QDateTime>

#include <chrono>
#include <optional>

namespace virtualphone {

template<typename Value>
using Result = platform::Result<Value, phone::Code>;

/// What the phone answers when its store cannot be read or written.
inline constexpr phone::Code kStoreFailure = phone::ESARV_UNKNOWN_ERROR_DEVICE;

/// Never 0 and never used twice on one phone. An item's uid is made from it.
using ItemNumber = qint64;

/// Where an item is.
struct ItemPlace
{
    ItemNumber number = 0;
    Kind kind = Kind::Contact;
    std::uint32_t folderId = phone::kFolderRoot;
    std::uint32_t status = 0; ///< Of a message.
};

struct Item
{
    ItemPlace place;
    Content content;
};

struct UserFolder
{
    std::uint32_t id = 0;
    QString name;
};

/// A line of the change log.
struct LoggedChange
{
    qint64 position = 0;
    std::uint32_t reason = 0;
    ItemPlace place;
    bool isArrival = false; ///< A message came in from the network.
};

struct Call
{
    QString number;
    QDateTime time;
};

/// One phone's items, message folders, change log and calls, in an SQLite file that all processes
/// share. One thread uses an instance at a time.
///
/// A query that fails answers as if it had found nothing; reading() and transact() report it.
class ItemStore
{
public:
    /// The store of a phone that has one; without its file, or with a file that holds no
    /// store, every call fails.
    explicit ItemStore(const QString& serial);
    /// Makes the empty store of a new phone.
    static bool make(const QString& serial);

    QByteArray uidOf(ItemNumber number) const;
    /// 0 for a uid that is not of this phone.
    ItemNumber numberOf(QByteArrayView uid) const;

    /// What `queries` answers, unless one of them failed.
    template<typename Queries>
    auto reading(Queries queries) -> Result<decltype(queries())>
    {
        m_failed = !m_isReady;
        auto value = queries();
        if (m_failed)
            return platform::Failure{kStoreFailure};
        return value;
    }

    /// Reads that follow one another share one read of the file, as each read of its own would
    /// cost more in locks and checks than the item itself. That read ends before any other
    /// statement, after a few dozen items or a few milliseconds, and at endReading(); so an item
    /// is never older than that.
    std::optional<Item> find(ItemNumber number);
    void endReading();
    /// In the order in which they were added.
    std::vector<ItemPlace> list(Kind kind, std::uint32_t folderId);
    /// The last `count` items of list(), in its order.
    std::vector<ItemPlace> listLast(Kind kind, std::uint32_t folderId, std::uint32_t count);
    std::vector<Item> all(Kind kind);
    int count(Kind kind);
    /// The contacts with a number whose dialled form begins with `digits` or has the same last
    /// seven characters.
    std::vector<Item> contactsWithNumberLike(const QString& digits);
    /// The contacts with a number whose dialled form holds `digits`.
    std::vector<Item> contactsWithNumberHolding(const QString& digits);
    std::vector<UserFolder> userFolders();
    std::vector<Call> calls();

    /// The log keeps the latest changes only: a gap in the positions means that some were missed.
    qint64 lastChangePosition();
    std::vector<LoggedChange> changesAfter(qint64 position);

    /// Keeps and announces all that `writes` does, if it answers success; otherwise none of it.
    phone::Code transact(const std::function<phone::Code()>& writes);
    /// The same for writes of the tables beside the items alone, which change no item and are
    /// announced to no one.
    phone::Code transactBeside(const std::function<phone::Code()>& writes);

    /// A statement on a table that another part of the phone keeps beside the items, in their
    /// file, so that what it keeps of them is kept with them or not at all: inside transact() it
    /// is a part of that transaction. Nothing when it failed.
    std::optional<platform::Database::Rows> runBeside(const char* sql,
                                                      const QVariantList& arguments = {});

    // Only inside transact(). Each one logs what it changes.
    ItemPlace add(const Content& content, std::uint32_t folderId, bool isArrival = false);
    /// A change of folder is logged as a deletion and an addition.
    ItemPlace replace(const ItemPlace& place, const Content& content, std::uint32_t folderId);
    void remove(const ItemPlace& place);
    std::uint32_t addUserFolder(const QString& name);
    void renameUserFolder(std::uint32_t id, const QString& name);
    /// With the messages in it.
    void removeUserFolder(std::uint32_t id);
    void addCall(const Call& call);

private:
    using Rows = platform::Database::Rows;

    /// Ends a shared read first.
    Rows run(const char* sql, const QVariantList& arguments = {});
    Rows query(const char* sql, const QVariantList& arguments);
    void joinSharedRead();
    qint64 runForNumber(const char* sql, const QVariantList& arguments = {});
    std::vector<Item> toItems(const Rows& rows);
    void index(ItemNumber number, const Content& content);
    void log(std::uint32_t reason, const ItemPlace& place, bool isArrival = false);
    /// Keeps all that `writes` does, if it answers success; whether it was kept.
    bool keep(const std::function<phone::Code()>& writes, phone::Code& code);

    const QByteArray m_uidPrefix;
    platform::Database m_database;
    const bool m_isReady;
    bool m_failed = false;
    bool m_isWriting = false;
    /// When the shared read began; none while there is none.
    std::optional<std::chrono::steady_clock::time_point> m_sharedReadSince;
    int m_sharedReads = 0;
};

} // namespace virtualphone
