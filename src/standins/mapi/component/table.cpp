/*
 * Serves a fixed set of rows through a view, a list of row indices that a restriction rebuilds.
 * Columns, view and position are kept between calls: SetColumns and Restrict shape what QueryRows
 * returns, and SeekRow and QueryRows move the position. The position never passes the end of the
 * view, which the subtraction in QueryRows depends on.
 */
#include "table.h"

#include "memory.h"
#include "propvalues.h"
#include "restriction.h"

#include <algorithm>
#include <numeric>

namespace mapistandin {

using namespace mapi;

CTable::CTable(std::vector<mapistore::PropertyBag> rows, std::vector<ULONG> defaultColumns,
               bool unicode)
    : m_rows(std::move(rows))
    , m_view(m_rows.size())
    , m_columns(std::move(defaultColumns))
    , m_unicode(unicode)
{
    // The view starts as 0, 1, 2 and so on, so that all rows show until Restrict is called.
    std::iota(m_view.begin(), m_view.end(), std::size_t(0));
}

HRESULT CTable::SetColumns(const SPropTagArray* tags, ULONG)
{
    if (!tags)
        return E_INVALIDARG;
    m_columns.assign(tags->aulPropTag, tags->aulPropTag + tags->cValues);
    return S_OK;
}

HRESULT CTable::Restrict(const SRestriction* restriction, ULONG)
{
    // Checked before the view is cleared, so a refused restriction leaves the old view and
    // position in force.
    const HRESULT checked = checkRestriction(restriction);
    if (checked != S_OK)
        return checked;
    m_view.clear();
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        // Tests all the table's rows, not those in the present view: a new restriction replaces
        // the last one, and a null one lets each row pass.
        if (!restriction || matches(*restriction, m_rows[index]))
            m_view.push_back(index);
    }
    m_position = 0;
    return S_OK;
}

HRESULT CTable::SeekRow(ULONG bookmark, std::int32_t rowCount, std::int32_t* rowsSought)
{
    std::int64_t from = 0;
    if (bookmark == BOOKMARK_CURRENT)
        from = std::int64_t(m_position);
    else if (bookmark == BOOKMARK_END)
        from = std::int64_t(m_view.size());
    else if (bookmark != BOOKMARK_BEGINNING)
        return MAPI_E_INVALID_PARAMETER;
    // The sum is made in 64 bits so that a large rowCount cannot overflow, then held within the
    // view. From position 7 of 10 rows, a rowCount of 5 stops at 10 and reports 3 rows sought.
    const std::int64_t to =
        std::clamp<std::int64_t>(from + rowCount, 0, std::int64_t(m_view.size()));
    m_position = std::size_t(to);
    if (rowsSought)
        *rowsSought = std::int32_t(to - from);
    return S_OK;
}

HRESULT CTable::QueryRows(std::int32_t rowCount, ULONG, SRowSet** rows)
{
    if (!rows || rowCount <= 0)
        return E_INVALIDARG;
    // At the end of the view this is 0, and the caller gets an empty row set with S_OK.
    const std::size_t count = std::min(std::size_t(rowCount), m_view.size() - m_position);
    void* block = nullptr;
    if (allocateBuffer(ULONG(sizeOfRowSet(ULONG(count))), &block) != S_OK)
        return MAPI_E_NOT_ENOUGH_MEMORY;
    auto* set = static_cast<SRowSet*>(block);
    set->cRows = ULONG(count);
    for (std::size_t index = 0; index < count; ++index) {
        const mapistore::PropertyBag& row = m_rows[m_view[m_position + index]];
        SPropValue* values = nullptr;
        // Room for at least one value is asked for, so an empty column set never requests a block
        // of zero bytes.
        if (allocateBuffer(ULONG(sizeof(SPropValue) * std::max<std::size_t>(m_columns.size(), 1)),
                           reinterpret_cast<void**>(&values))
            != S_OK)
            return MAPI_E_NOT_ENOUGH_MEMORY;
        for (std::size_t column = 0; column < m_columns.size(); ++column)
            fillValue(values[column], m_columns[column], row.find(PROP_ID(m_columns[column])),
                      m_unicode, values);
        set->aRow[index] = {0, ULONG(m_columns.size()), values};
    }
    // The position moves only once all rows are filled, so a call that runs out of memory does not
    // skip rows.
    m_position += count;
    *rows = set;
    return S_OK;
}

HRESULT CTable::GetRowCount(ULONG, ULONG* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = ULONG(m_view.size());
    return S_OK;
}

} // namespace mapistandin
