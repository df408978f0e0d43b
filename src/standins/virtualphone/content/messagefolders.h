#pragma once

#include "virtualphone/content/itemstore.h"

namespace virtualphone {

struct StockFolder
{
    std::uint32_t id;
    QStringView name;
};

/// The message folders that every phone has.
inline constexpr StockFolder kStockFolders[] = {
    {phone::kFolderInbox, u"stockinbox"},   {phone::kFolderOutbox, u"stockoutbox"},
    {phone::kFolderSent, u"stocksent"},     {phone::kFolderArchive, u"stockarchive"},
    {phone::kFolderDrafts, u"stockdrafts"}, {phone::kFolderTemplates, u"stocktemplates"},
};

inline bool isUserFolder(ItemStore& store, std::uint32_t id)
{
    return std::ranges::count(store.userFolders(), id, &UserFolder::id) > 0;
}

/// Whether messages can lie in the folder.
inline bool isMessageFolder(ItemStore& store, std::uint32_t id)
{
    return std::ranges::count(kStockFolders, id, &StockFolder::id) > 0
           || id == phone::kFolderUserRoot || isUserFolder(store, id);
}

} // namespace virtualphone
