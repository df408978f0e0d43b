#include "namedpropertytable.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

namespace outlook {

namespace {

ULONG typeInForm(ULONG type, bool unicode)
{
    if (type == mapi::PT_UNICODE || type == mapi::PT_STRING8)
        return unicode ? mapi::PT_UNICODE : mapi::PT_STRING8;
    if (type == mapi::PT_MV_UNICODE || type == mapi::PT_MV_STRING8)
        return unicode ? mapi::PT_MV_UNICODE : mapi::PT_MV_STRING8;
    return type;
}

} // namespace

CNamedPropertyTable::CNamedPropertyTable(std::span<const NamedPropertyRow> rows)
    : m_Rows(rows)
    , m_Names(rows.size())
    , m_NameIds(rows.size())
    , m_NamePointers(rows.size())
    , m_Ids(rows.size(), 0)
{
    for (std::size_t index = 0; index < rows.size(); ++index) {
        mapi::MAPINAMEID& name = m_NameIds[index];
        name.lpguid = rows[index].set;
        name.ulKind = rows[index].kind;
        if (rows[index].kind == mapi::MNID_STRING) {
            m_Names[index] = QString::fromUtf16(rows[index].name);
            name.Kind.lpwstrName =
                const_cast<char16_t*>(reinterpret_cast<const char16_t*>(m_Names[index].utf16()));
        } else {
            name.Kind.lID = rows[index].id;
        }
        m_NamePointers[index] = &name;
    }
}

HRESULT CNamedPropertyTable::Resolve(mapi::IMAPIProp* item, mapi::CMapiHelper* helper)
{
    if (m_bResolved)
        return mapi::S_OK;
    if (!item || !helper)
        return mapi::E_FAIL;
    mapi::SPropTagArray* tags = nullptr;
    const HRESULT result =
        helper->GetIDsFromNames(item, ULONG(m_Rows.size()), m_NamePointers.data(), tags);
    if (result >= 0 && tags && tags->cValues == m_Rows.size()) {
        m_bResolved = true;
        for (std::size_t index = 0; index < m_Rows.size(); ++index) {
            const ULONG tag = tags->aulPropTag[index];
            const bool failed = mapi::PROP_TYPE(tag) == mapi::PT_ERROR || mapi::PROP_ID(tag) == 0;
            m_Ids[index] = failed ? 0 : mapi::PROP_ID(tag);
            if (failed)
                m_bResolved = false;
        }
    }
    helper->FreeBuffer(tags);
    return result;
}

bool CNamedPropertyTable::IsRowResolved(int row) const
{
    return row >= 0 && row < RowCount() && m_Ids[std::size_t(row)] != 0;
}

ULONG CNamedPropertyTable::Tag(int row, bool unicode) const
{
    if (!IsRowResolved(row))
        return mapi::PT_NULL;
    return mapi::PROP_TAG(typeInForm(m_Rows[std::size_t(row)].type, unicode),
                          m_Ids[std::size_t(row)]);
}

void CNamedPropertyTable::Forget()
{
    std::fill(m_Ids.begin(), m_Ids.end(), 0);
    m_bResolved = false;
}

} // namespace outlook
