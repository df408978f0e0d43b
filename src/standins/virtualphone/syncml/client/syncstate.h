#pragma once

#include "platform/database.h"

#include "virtualphone/content/itemstore.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace virtualphone::syncml {

/// Positions in the phone's change log, from and to.
struct Span
{
    qint64 from = 0;
    qint64 to = 0;
};

/// A change that a session did not send, since the server takes no item that large.
struct HeldChange
{
    qint64 number = 0;
    std::uint32_t reason = 0;
};

/// A new item of the phone that a session sent to the server, as it sent it.
struct Offered
{
    qint64 number = 0;
    QByteArray data;
};

/// The phone's id of an item that a server added under an id of its own, kept until the server
/// has confirmed the Map that tells it.
struct KeptMapping
{
    QByteArray server;
    QByteArray local;
    bool isFolder = false;
};

/// What one message of a server taught a session of a store, kept at once, since the session may
/// be cut off before its end.
struct Learnt
{
    /// Whether all mappings kept before go first.
    bool mappingsCleared = false;
    std::vector<KeptMapping> addedMappings;
    std::vector<KeptMapping> droppedMappings;
    /// Items that the server now holds: it took the phone's Add of them, or sent them.
    std::vector<qint64> known;
};

/// What the client keeps between sessions: in a file beside the phone's items, for each store the
/// anchor of the last session that ended well, the change log's position at its start and the
/// changes that it held back, and the spans of the log that the client's own writes fill, which
/// are no changes to send; in the items' own file, the mappings that no server confirmed and the
/// items that the server came to hold since that session, written in the transaction that writes
/// the items, so that a phone that stops between the two never holds an item of the server's
/// without its mapping.
class SyncState
{
public:
    struct Anchor
    {
        QByteArray last;
        qint64 position = 0;
        /// Sent before those of the log.
        std::vector<HeldChange> held;
    };

    /// `items` is the phone's item store, which holds the mappings and known items; it outlives
    /// this object. What an earlier version kept of them in the state's own file moves there.
    SyncState(const QString& serial, ItemStore& items);

    bool isReadable() const { return m_isReady; }

    /// Nothing for a store that never ended a session.
    std::optional<Anchor> anchor(const QByteArray& store);
    std::vector<Span> echoes();

    /// What a session keeps once the server has confirmed its end.
    struct Ending
    {
        std::vector<std::pair<QByteArray, Anchor>> anchors;
        std::vector<Span> echoes;
        /// Stores that lose their mark of a session under way: both sides hold the same again.
        std::vector<QByteArray> resynced;
        /// Stores whose server took the phone's changes: what they offered it is delivered.
        std::vector<QByteArray> delivered;
    };
    /// All of it or none.
    bool commit(const Ending& ending);
    /// Marks the stores of a session that exchanges items now, until one of them ends well in a
    /// mode that leaves both sides alike: a session that the phone did not see end may have left
    /// the server with changes that the phone does not know it took, which a slow sync pairs
    /// where a two-way one may take them again.
    bool markUnfinished(const std::vector<QByteArray>& stores);
    bool isUnfinished(const QByteArray& store);
    /// Keeps the new items that a message of a session sends the store, before it goes, until a
    /// session of the store ends well: a server that takes them in a session that the phone does
    /// not see end may keep them without the phone's ids, and send them back as its own.
    bool offer(const QByteArray& store, const std::vector<Offered>& items);
    /// What sessions of the store that did not end offered it; nothing when it cannot be read.
    std::optional<std::vector<Offered>> offered(const QByteArray& store);
    /// The next session of the store is a slow one.
    bool forget(const QByteArray& store);

    /// store, last, position, held
    std::vector<std::pair<QByteArray, Anchor>> anchors();

    /// The store's mappings that no server has confirmed; nothing when they cannot be read.
    std::optional<std::vector<KeptMapping>> mappings(const QByteArray& store);
    /// The items that the server came to hold since the store's last session that ended well,
    /// whose changes its log still shows as additions; nothing when they cannot be read.
    std::optional<std::set<qint64>> known(const QByteArray& store);
    /// Keeps what a message taught; only inside the item store's transact(), which keeps all of
    /// it or none, with the items that taught it.
    bool keep(const QByteArray& store, const Learnt& learnt);

private:
    /// The changes held back for `store`; nothing when they cannot be read.
    std::optional<std::vector<HeldChange>> held(const QString& store);
    /// The known items of the store are forgotten; false when they could not be.
    bool forgetKnown(const QString& store);
    bool prepareLearntTables();
    /// Moves the mappings and known items that the state's own file holds into the item store.
    bool moveLearntIntoItems();

    platform::Database m_database;
    ItemStore& m_items;
    bool m_isReady = false;
};

} // namespace virtualphone::syncml
