#pragma once

#include "object.h"

#include "mapi/store/propertybag.h"

#include "mapi/api/interfaces.h"

#include <vector>

namespace mapistandin {

/// A table over rows taken when it was made. Without SetColumns it shows `defaultColumns`.
class CTable final : public CObject<mapi::IMAPITable>
{
public:
    CTable(std::vector<mapistore::PropertyBag> rows, std::vector<ULONG> defaultColumns,
           bool unicode);

    HRESULT SetColumns(const mapi::SPropTagArray* tags, ULONG flags) override;
    HRESULT Restrict(const mapi::SRestriction* restriction, ULONG flags) override;
    HRESULT SeekRow(ULONG bookmark, std::int32_t rowCount, std::int32_t* rowsSought) override;
    HRESULT QueryRows(std::int32_t rowCount, ULONG flags, mapi::SRowSet** rows) override;
    HRESULT GetRowCount(ULONG flags, ULONG* count) override;

private:
    std::vector<mapistore::PropertyBag> m_rows;
    /// Indices into m_rows of the rows that pass the restriction.
    std::vector<std::size_t> m_view;
    std::vector<ULONG> m_columns;
    bool m_unicode = true;
    std::size_t m_position = 0;
};

} // namespace mapistandin
