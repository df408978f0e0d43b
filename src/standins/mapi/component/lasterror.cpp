/*
 * Keeps one failure under a mutex and copies it into a MAPIERROR block when the caller asks about
 * that same result.
 */
#include "lasterror.h"

#include "memory.h"
#include "propvalues.h"

namespace mapistandin {

void CLastError::set(HRESULT result, const QString& why, const QString& component)
{
    std::lock_guard lock(m_mutex);
    m_result = result;
    m_why = why;
    m_component = component;
}

void CLastError::clear()
{
    set(mapi::S_OK, {}, {});
}

HRESULT CLastError::handOut(HRESULT result, ULONG flags, mapi::MAPIERROR** error) const
{
    if (!error)
        return mapi::E_INVALIDARG;
    *error = nullptr;
    // The pointer is already null here, so a caller that is refused for the missing flag finds no
    // stale record.
    if (!(flags & mapi::MAPI_UNICODE))
        return mapi::MAPI_E_BAD_CHARWIDTH;
    std::lock_guard lock(m_mutex);
    if (m_result == mapi::S_OK || m_result != result)
        return mapi::S_OK;
    // A block without a parent, which then serves as parent of both strings, so that a single
    // freeBuffer releases everything, here on failure or later for the caller.
    auto* record = allocateIn<mapi::MAPIERROR>(nullptr);
    if (!record)
        return mapi::MAPI_E_NOT_ENOUGH_MEMORY;
    record->ulVersion = mapi::MAPI_ERROR_VERSION;
    record->lpszError = copyWide(m_why, record);
    record->lpszComponent = copyWide(m_component, record);
    record->ulLowLevelError = ULONG(m_result);
    record->ulContext = 0;
    if (!record->lpszError || !record->lpszComponent) {
        freeBuffer(record);
        return mapi::MAPI_E_NOT_ENOUGH_MEMORY;
    }
    *error = record;
    return mapi::S_OK;
}

} // namespace mapistandin
