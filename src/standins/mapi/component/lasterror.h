#pragma once

// What an object keeps of its call that last failed, for GetLastError: why, in words, and the
// file that failed, where the failure lies in one.

#include "mapi/api/types.h"

#include <QString>

#include <mutex>

namespace mapistandin {

using mapi::HRESULT;
using mapi::ULONG;

class CLastError
{
public:
    /// Keeps the failure `result` of a call, and why; `component` names the file that failed,
    /// or the provider where the failure lies in none.
    void set(HRESULT result, const QString& why, const QString& component);
    /// A call that went well forgets the failure before it.
    void clear();
    /// The MAPIERROR of the failure kept for `result`, or null when the last failure was
    /// another or none; MAPI_E_BAD_CHARWIDTH without MAPI_UNICODE.
    HRESULT handOut(HRESULT result, ULONG flags, mapi::MAPIERROR** error) const;

private:
    mutable std::mutex m_mutex;
    HRESULT m_result = mapi::S_OK;
    QString m_why;
    QString m_component;
};

} // namespace mapistandin
