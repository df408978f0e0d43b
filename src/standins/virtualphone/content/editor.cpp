/*
 * Changes a phone's items and folders in its store, but only as far as the phone's features,
 * limits and folder rules allow. An added item passes the folder, parent and room checks before
 * the store is touched, and a refusal comes back as a code. Replacing checks the content but takes
 * no room, since the number of items stays the same. The counts behind the limits are read from
 * the store when first needed, raised with each added item and forgotten on removal. A message
 * that lands in the outbox is moved on to the sent folder at once.
 */
#include "virtualphone/content/editor.h"

#include "phone/api/conversions.h"
#include "virtualphone/content/messagefolders.h"

#include <map>
#include <set>

namespace virtualphone {
namespace {

using namespace phone;

int limitOf(const Limits& limits, Kind kind)
{
    switch (kind) {
    case Kind::Contact:
        return limits.contacts;
    case Kind::Group:
        return limits.groups;
    case Kind::CalendarEntry:
        return limits.calendarEntries;
    case Kind::TextMessage:
    case Kind::MultimediaMessage:
        return limits.messages;
    default:
        // Zero means no limit, here and in the phone's own limits.
        return 0;
    }
}

Code checkPictures(const Contact& contact, const PhoneState& phone)
{
    for (const Field& field : contact.fields) {
        const auto* picture = std::get_if<Picture>(&field.value);
        // A picture of exactly the limit passes, and a limit of 0 turns the check off.
        if (picture && phone.limits.pictureBytes > 0
            && picture->data.size() > phone.limits.pictureBytes)
            return ESARV_PICTURE_TOO_LARGE;
    }
    return SARV_OK;
}

} // namespace

Editor::Editor(ItemStore& store, const PhoneState& phone)
    : m_store(store)
    , m_phone(phone)
{}

Result<ItemPlace> Editor::add(const Content& content, std::uint32_t folderId)
{
    // May change folderId: content that is neither email nor message is put in the root folder,
    // whatever the caller named.
    if (const Code code = checkFolder(kindOf(content), folderId); failed(code))
        return code;
    if (const Code code = checkParent(content); failed(code))
        return code;
    // Has to be the last check, because it already counts the item. A refusal after it would leave
    // the count one too high.
    if (const Code code = takeRoomFor(content); failed(code))
        return code;

    const ItemPlace place = m_store.add(content, folderId);
    sendIfInOutbox(place, content);
    return place;
}

Result<ItemPlace> Editor::receive(const Message& message)
{
    if (const Code code = takeRoomFor(message); failed(code))
        return code;
    return m_store.add(message, kFolderInbox, true);
}

Result<ItemPlace> Editor::replace(ItemNumber number, const Content& content, std::uint32_t folderId)
{
    // The kind has to match as well, so a number that belongs to another kind of item is not found
    // and never overwritten.
    const std::optional<Item> item = find(number, kindOf(content));
    if (!item)
        return ESARV_ITEM_NOT_FOUND;
    if (const Code code = checkContent(content); failed(code))
        return code;
    if (const Code code = checkParent(content); failed(code))
        return code;
    // An unsuitable folder is no error here, unlike in add: the item stays in the folder where it
    // is.
    if (failed(checkFolder(item->place.kind, folderId)))
        folderId = item->place.folderId;

    const ItemPlace place = m_store.replace(item->place, content, folderId);
    sendIfInOutbox(place, content);
    return place;
}

Result<ItemPlace> Editor::remove(ItemNumber number, Kind kind)
{
    const std::optional<Item> item = find(number, kind);
    if (!item)
        return ESARV_ITEM_NOT_FOUND;
    const auto* bookmark = std::get_if<Bookmark>(&item->content);
    // What a bookmark folder holds goes first, while the folder itself still exists.
    if (bookmark && bookmark->isFolder)
        removeHeldBookmarks(number);
    m_store.remove(item->place);
    // Cleared, not lowered by one, as one call can remove many items. The next item with a limit
    // has its kind counted again.
    m_counts.clear();
    return item->place;
}

void Editor::removeHeldBookmarks(ItemNumber folder)
{
    // byParent points into this vector, so it must stay alive and unchanged until the walk is
    // over.
    const std::vector<Item> bookmarks = m_store.all(Kind::Bookmark);
    std::multimap<ItemNumber, const Item*> byParent;
    for (const Item& item : bookmarks)
        byParent.emplace(std::get<Bookmark>(item.content).parent, &item);
    // A server may have put a folder inside itself, or inside one that it holds: each item goes
    // once, and the walk ends.
    std::set<ItemNumber> reached = {folder};
    // The list grows while the loop runs over it, hence the index: push_back may invalidate
    // iterators.
    std::vector<ItemNumber> folders = {folder};
    // Filled level by level, so a folder comes before what it holds. If folder 1 holds folder 2,
    // which holds 3, this becomes 2, 3 and is removed as 3, 2; remove() then takes 1 itself.
    std::vector<ItemPlace> held;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const auto [first, last] = byParent.equal_range(folders[i]);
        for (auto entry = first; entry != last; ++entry) {
            const Item& item = *entry->second;
            if (!reached.insert(item.place.number).second)
                continue;
            held.push_back(item.place);
            if (std::get<Bookmark>(item.content).isFolder)
                folders.push_back(item.place.number);
        }
    }
    // The deepest first, so that the log of changes names what a folder held before the folder.
    for (auto place = held.rbegin(); place != held.rend(); ++place)
        m_store.remove(*place);
}

Result<ItemPlace> Editor::markRead(ItemNumber number, Kind kind)
{
    std::optional<Item> item = find(number, kind);
    if (!item)
        return ESARV_ITEM_NOT_FOUND;
    // A message that isn't unread is left alone, so marking it twice writes to the store once.
    if (item->place.status != kMessageUnread)
        return item->place;
    std::get<Message>(item->content).setStatus(kMessageRead);
    return m_store.replace(item->place, item->content, item->place.folderId);
}

Result<ItemPlace> Editor::addFolder(const QString& name)
{
    if (!m_phone.has(UserFolders))
        return ESARV_NOT_SUPPORTED_DEVICE;
    if (const Code code = checkFolderName(name, 0); failed(code))
        return code;
    if (m_phone.faults.full)
        return ESARV_MEMORY_FULL;
    // Only folderId is set in the place that the folder methods return; it names no item.
    return ItemPlace{.folderId = m_store.addUserFolder(name)};
}

Result<ItemPlace> Editor::renameFolder(std::uint32_t id, const QString& name)
{
    if (const Code code = checkUserFolder(id); failed(code))
        return code;
    if (const Code code = checkFolderName(name, id); failed(code))
        return code;
    m_store.renameUserFolder(id, name);
    return ItemPlace{.folderId = id};
}

Result<ItemPlace> Editor::removeFolder(std::uint32_t id)
{
    if (const Code code = checkUserFolder(id); failed(code))
        return code;
    m_store.removeUserFolder(id);
    // Removing a folder may change how many messages the store holds, so the counts are read
    // again.
    m_counts.clear();
    return ItemPlace{.folderId = id};
}

std::optional<Item> Editor::find(ItemNumber number, Kind kind)
{
    std::optional<Item> item = m_store.find(number);
    return item && item->place.kind == kind ? std::move(item) : std::nullopt;
}

// Email folders are checked against their own names and messages against the store's message
// folders. Other kinds can't fail: their folderId is overwritten with the root.
Code Editor::checkFolder(Kind kind, std::uint32_t& folderId)
{
    if (kind == Kind::Email)
        return emailFolderName(folderId).isEmpty() ? ESARV_FOLDER_NOT_FOUND : SARV_OK;
    if (!isMessage(kind))
        folderId = kFolderRoot;
    else if (!isMessageFolder(m_store, folderId))
        return ESARV_FOLDER_NOT_FOUND;
    return SARV_OK;
}

Code Editor::checkParent(const Content& content)
{
    const auto* bookmark = std::get_if<Bookmark>(&content);
    // Parent 0 is the top level, which needs no folder to exist.
    if (!bookmark || bookmark->parent == 0)
        return SARV_OK;
    const std::optional<Item> parent = find(bookmark->parent, Kind::Bookmark);
    const bool isFolder = parent && std::get<Bookmark>(parent->content).isFolder;
    // A missing parent and one that is a plain bookmark give the same code.
    return isFolder ? SARV_OK : ESARV_FOLDER_NOT_FOUND;
}

Code Editor::checkContent(const Content& content) const
{
    if (!m_phone.has(featureOf(kindOf(content))))
        return ESARV_NOT_SUPPORTED_DEVICE;
    const auto* contact = std::get_if<Contact>(&content);
    return contact ? checkPictures(*contact, m_phone) : SARV_OK;
}

// Checks and reserves in one step: with a limit of 250 and 249 items the call passes and the count
// becomes 250, so the next one is refused. Call it once for each item that is then stored.
Code Editor::takeRoomFor(const Content& content)
{
    if (const Code code = checkContent(content); failed(code))
        return code;

    const Kind kind = kindOf(content);
    const int limit = limitOf(m_phone.limits, kind);
    // A phone set to be full refuses even kinds without a limit. Calendar entries have a code of
    // their own for this.
    if (m_phone.faults.full || (limit > 0 && countOf(kind) >= limit))
        return kind == Kind::CalendarEntry ? ESARV_NOT_ENOUGH_MEMORY : ESARV_MEMORY_FULL;
    if (limit > 0)
        ++countOf(kind);
    return SARV_OK;
}

// Returns a reference into the map so that takeRoomFor can raise the count in place. On first use
// 3 text and 2 multimedia messages are counted as 5, under the one key both kinds share.
int& Editor::countOf(Kind kind)
{
    // Both kinds of message share one limit.
    const auto [count, isNew] = m_counts.try_emplace(isMessage(kind) ? Kind::TextMessage : kind);
    if (isNew) {
        count->second = m_store.count(count->first)
                        + (isMessage(kind) ? m_store.count(Kind::MultimediaMessage) : 0);
    }
    return count->second;
}

Code Editor::checkUserFolder(std::uint32_t id)
{
    if (!m_phone.has(UserFolders))
        return ESARV_NOT_SUPPORTED_DEVICE;
    // A message folder that exists but isn't the user's is refused for lack of permission; only an
    // id that is no message folder counts as not found.
    if (isUserFolder(m_store, id))
        return SARV_OK;
    return isMessageFolder(m_store, id) ? ESARV_FOLDER_NO_PERMISSION : ESARV_FOLDER_NOT_FOUND;
}

// Names are compared without regard to case, leaving out the folder with ownId. That lets a folder
// be renamed from "Work" to "WORK", while a second folder can't take either name.
Code Editor::checkFolderName(const QString& name, std::uint32_t ownId)
{
    if (name.trimmed().isEmpty() || name.contains(u'\\'))
        return ESARV_FOLDER_NAME_INVALID;
    for (const UserFolder& folder : m_store.userFolders()) {
        if (folder.id != ownId && folder.name.compare(name, Qt::CaseInsensitive) == 0)
            return ESARV_FOLDER_ALREADY_EXIST;
    }
    return SARV_OK;
}

/// The virtual network takes no time, so a message is never left unsent by a process that ends.
void Editor::sendIfInOutbox(const ItemPlace& place, const Content& content)
{
    if (place.folderId != kFolderOutbox || !isMessage(place.kind))
        return;
    Message sent = std::get<Message>(content);
    // A text message without an address therefore stays in the outbox, as it was stored.
    if (!sent.isMultimedia && sent.addresses.empty())
        return; // A multimedia message carries its recipients inside.

    sent.setStatus(kMessageRead);
    sent.date = toDateRecord(QDateTime::currentDateTimeUtc());
    // Moves the stored item by replacing it and adds no second one, so the message count stays
    // right.
    m_store.replace(place, sent, kFolderSent);
}

} // namespace virtualphone
