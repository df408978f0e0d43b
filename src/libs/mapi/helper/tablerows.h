#pragma once

// What the access layer's operations share when they read tables.

#include "mapi/helper/guarded.h"
#include "mapi/helper/mapihelper.h"

#include <cstddef>

namespace mapi {

/// Tables are read this many rows at a time.
inline constexpr std::int32_t kTableBatch = 256;

/// A tag array of a fixed size, as the library takes it.
template<std::size_t Count>
struct TagList
{
    ULONG count = Count;
    ULONG tags[Count];
    const SPropTagArray* get() const { return reinterpret_cast<const SPropTagArray*>(this); }
};

/// Reads the table from its position in batches, handing each row set to `visit`, which answers
/// false to stop. Answers the last QueryRows result: 0 after a normal end.
template<typename Visit>
HRESULT readRows(CMapiHelper& helper, IMAPITable* table, Visit&& visit)
{
    for (;;) {
        SRowSet* rows = nullptr;
        const HRESULT result = guarded([&] { return table->QueryRows(kTableBatch, 0, &rows); });
        if (result < 0 || !rows || rows->cRows == 0) {
            helper.FreeRows(&rows);
            return result;
        }
        const bool more = visit(*rows);
        helper.FreeRows(&rows);
        if (!more)
            return result;
    }
}

} // namespace mapi
