#pragma once

#include "profilestore.h"

namespace mapistore {

struct SeedCounts
{
    int contacts = 0;
    int appointments = 0;
    int tasks = 0;
    int notes = 0;
    int mail = 0;
};

/// Adds numbered items to the default folders: contacts with a name, a number and an e-mail
/// address, appointments of an hour each from 2027-01-04 09:00 UTC on, tasks with a due day,
/// notes, and unread Inbox mail with one recipient.
HRESULT seedProfile(ProfileStore& store, const SeedCounts& counts);

/// Adds the message to the folder as the user's program does: made and changed now, read unless
/// its flags say otherwise, its derived properties kept. Its number goes to `number`.
HRESULT addMessage(ProfileStore& store, const FolderInfo& folder, MessageData message,
                   std::uint64_t& number);

/// The property of a message given from outside that does not read, by its key as given.
struct UnreadProperty
{
    QString key;
    /// The key names a property that the store keeps; its value does not fit the key's type.
    bool valueUnfit = false;
};

/// The properties of a message in a dump's form, where a named property's key is its set and
/// number and then its type in four hex digits,
/// "{00062002-0000-0000-C000-000000000046}#33293/0040", in place of the store's own tag; each name
/// gets its tag in the store. None when a key or value does not read; `unread`, where given,
/// then names the property. A value that does not fit its type is refused, not kept as a damaged
/// item keeps one.
std::optional<PropertyBag> propertiesByName(ProfileStore& store, const QJsonObject& properties,
                                            UnreadProperty* unread = nullptr);

/// A message in a dump's form, its properties as `propertiesByName` reads them, with its
/// recipients, "recipients": [{"properties": {...}}], and its attachments, "attachments":
/// [{"properties": {...}, "message": {...}}], each numbered in their order, an attachment with
/// an embedded message or none. None when a part does not read or embedded messages nest deeper
/// than a file holds them; `unread` then names a property that does not read, where one is the
/// reason.
std::optional<MessageData> messageByName(ProfileStore& store, const QJsonObject& message,
                                         UnreadProperty* unread = nullptr);

} // namespace mapistore
