#pragma once

#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/phonestate.h"

#include <map>

namespace virtualphone {

/// Changes a store by the rules of its phone: what it supports, how much it holds, and that it
/// sends what is put into the outbox. It lives inside one ItemStore::transact(). A change that is
/// refused changes nothing.
class Editor
{
public:
    Editor(ItemStore& store, const PhoneState& phone);

    /// An e-mail goes into `folderId`, one of the four e-mail folders.
    Result<ItemPlace> add(const Content& content, std::uint32_t folderId = phone::kFolderRoot);
    /// A message from the network.
    Result<ItemPlace> receive(const Message& message);
    /// A message moves to `folderId` if there is such a folder.
    Result<ItemPlace> replace(ItemNumber number, const Content& content, std::uint32_t folderId);
    /// A bookmark folder goes with the bookmarks and folders that it holds, at every depth, as the
    /// phone's browser deletes it: no bookmark is left in a folder that is gone.
    Result<ItemPlace> remove(ItemNumber number, Kind kind);
    Result<ItemPlace> markRead(ItemNumber number, Kind kind);

    // These answer a place that holds only the folder's id.
    Result<ItemPlace> addFolder(const QString& name);
    Result<ItemPlace> renameFolder(std::uint32_t id, const QString& name);
    Result<ItemPlace> removeFolder(std::uint32_t id);

private:
    std::optional<Item> find(ItemNumber number, Kind kind);
    /// A message or an e-mail needs a folder of its kind; other items lie in the root.
    phone::Code checkFolder(Kind kind, std::uint32_t& folderId);
    /// A bookmark's folder must be there before it.
    phone::Code checkParent(const Content& content);
    phone::Code checkContent(const Content& content) const;
    phone::Code takeRoomFor(const Content& content);
    int& countOf(Kind kind);
    phone::Code checkUserFolder(std::uint32_t id);
    phone::Code checkFolderName(const QString& name, std::uint32_t ownId);
    void removeHeldBookmarks(ItemNumber folder);
    void sendIfInOutbox(const ItemPlace& place, const Content& content);

    ItemStore& m_store;
    const PhoneState& m_phone;
    std::map<Kind, int> m_counts;
};

} // namespace virtualphone
