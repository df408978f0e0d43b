#pragma once

// Why a store's listing failed: the failure, the folder or file that failed, and why in words that
// can be shown and name it, as the store's objects hand them on through GetLastError.

#include "mapi/api/codes.h"

#include <QFileInfo>
#include <QString>

#include <optional>

namespace mapistore {

struct ListFailure
{
    mapi::HRESULT result = mapi::MAPI_E_CALL_FAILED;
    QString place;
    QString why;
};

/// Keeps `why` in `failure`, where one is asked for; the answer of a listing that failed.
inline std::nullopt_t failWith(ListFailure* failure, ListFailure why)
{
    if (failure)
        *failure = std::move(why);
    return std::nullopt;
}

/// "the `kind` "NAME" `state`", naming a folder or file by its last name.
inline QString namedAs(const QString& kind, const QString& path, const QString& state)
{
    return u"the "_qs + kind + u" \""_qs + QFileInfo(path).fileName() + u"\" "_qs + state;
}

} // namespace mapistore
