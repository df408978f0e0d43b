#pragma once

#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/results.h"

#include <optional>

namespace pindle {

/// What applying one record to a store gave: its result and, for an applied add or replace, the
/// entry as the store now holds it.
struct StoreAnswer
{
    syncmodel::HRESULT result = syncmodel::S_FALSE;
    std::optional<bookmarks::BookmarkRecord> stored;
};

} // namespace pindle
