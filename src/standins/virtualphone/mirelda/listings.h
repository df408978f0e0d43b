#pragma once

// The records in which the library hands out folders, ids and items.

#include "virtualphone/mirelda/contentsession.h"

namespace virtualphone {

/// The message folders, below `root`. The user's own are left out when `userFolders` is null.
void fillMessageFolders(phone::FolderInfoRecord& root, const std::vector<UserFolder>* userFolders);
void releaseFolder(phone::FolderInfoRecord& folder);

phone::CA_ITEM_ID toItemId(const ContentSession& session, const ItemPlace& place);
void releaseIdList(phone::ItemIdList& list);

/// `record` must have passed ContentSession::canFill().
void fillItem(const Content& content, std::uint32_t format, void* record);

} // namespace virtualphone
