#pragma once

// The phone's five SyncML stores, and how their items travel.

#include "virtualphone/content/itemstore.h"
#include "virtualphone/pellucar/versit/clock.h"
#include "virtualphone/pellucar/versit/leftovers.h"
#include "virtualphone/syncml/codec/element.h"

#include <span>

namespace virtualphone::syncml {

struct Store
{
    QByteArrayView name;     ///< The server's store, which is the Target of its Alert.
    QByteArrayView localUri; ///< The phone's store, which is the Source.
    Kind kind;
    Feature feature;
    QByteArrayView type; ///< Of the items, as received and sent.
    QByteArrayView typeVersion;
    std::uint32_t contentType; ///< The number of its type in a server's notification.
};

/// How the phone's notes travel (`vphone set SERIAL syncml notes`): as plain text, whose first
/// line is the note's subject, or as vNotes of a summary and a body.
enum class NoteForm { PlainText, VNote };

/// In the order in which they are alerted.
std::span<const Store> stores();
const Store* findStore(QByteArrayView name);
const Store* storeOfContentType(std::uint32_t contentType);
const Store* storeOfLocalUri(QByteArrayView uri);

/// The type of the store's items in a version: e-mail travels as bare messages before 1.2, notes
/// in their form.
QByteArray typeOf(const Store& store, Version version, NoteForm notes);
/// The version of that type.
QByteArray typeVersionOf(const Store& store, NoteForm notes);

/// The type of one item: a bookmark folder travels as a folder object.
QByteArray typeOf(const Store& store, const Item& item, Version version, NoteForm notes);

/// The type of a folder item, a bookmark folder or an e-mail folder.
inline constexpr QByteArrayView kFolderType = "application/vnd.omads-folder+xml";

/// The parent that stands for the top of the bookmark folders.
inline constexpr QByteArrayView kBookmarkRoot = "/";
/// The server's folder of feeds, which this phone has none of.
inline constexpr QByteArrayView kFeedRoot = "50000";

/// The bytes that carry an item, a calendar entry's times in `times`; empty when the item cannot
/// travel.
QByteArray toData(const Store& store, const Item& item, Version version, versit::TimeForm times,
                  NoteForm notes);

struct Arrived
{
    Content content;
    std::uint32_t folderId = phone::kFolderRoot;
};

/// Nothing for data that is no item of the store. What the phone cannot keep of a card or a
/// calendar entry goes into `leftovers`, when given. `held` is the item that the data replaces,
/// when it replaces one, which says what a calendar entry's text leaves open.
std::optional<Arrived> fromData(const Store& store, NoteForm notes, QByteArrayView data,
                                versit::Leftovers* leftovers = nullptr,
                                const Content* held = nullptr);

} // namespace virtualphone::syncml
