#pragma once

// The named properties that a conversion reads and writes, resolved once into the store's tags
// from a table of rows. The tags belong to the store they were resolved in: forget them when
// the session ends.

#include "mapi/api/interfaces.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace mapi {
class CMapiHelper;
}

namespace outlook {

using mapi::HRESULT;
using mapi::ULONG;

/// One named property: its property set, a number (MNID_ID) or a name (MNID_STRING), and its
/// type, texts in their Unicode form.
struct NamedPropertyRow
{
    const platform::Guid* set;
    ULONG kind;
    std::int32_t id;
    const char16_t* name;
    ULONG type;
};

class CNamedPropertyTable
{
public:
    explicit CNamedPropertyTable(std::span<const NamedPropertyRow> rows);
    CNamedPropertyTable(const CNamedPropertyTable&) = delete;
    CNamedPropertyTable& operator=(const CNamedPropertyTable&) = delete;

    /// 0 at once when every row is resolved; E_FAIL without the item or the access layer;
    /// otherwise the answer of resolving (created where new). A row that does not resolve
    /// keeps PT_NULL and is asked for again at the next call.
    HRESULT Resolve(mapi::IMAPIProp* item, mapi::CMapiHelper* helper);
    bool IsResolved() const { return m_bResolved; }
    bool IsRowResolved(int row) const;
    /// The tag of a row in the store's text form; PT_NULL while it is not resolved.
    ULONG Tag(int row, bool unicode) const;
    int RowCount() const { return int(m_Rows.size()); }
    void Forget();

private:
    std::span<const NamedPropertyRow> m_Rows;
    std::vector<QString> m_Names;
    std::vector<mapi::MAPINAMEID> m_NameIds;
    std::vector<mapi::MAPINAMEID*> m_NamePointers;
    /// Resolved property identifiers, 0 for none.
    std::vector<ULONG> m_Ids;
    bool m_bResolved = false;
};

} // namespace outlook
