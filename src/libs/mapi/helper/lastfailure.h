#pragma once

// What a messaging object tells of its call that failed, through GetLastError.

#include "mapi/api/interfaces.h"

#include <QString>

#include <functional>
#include <optional>

namespace mapi {

/// What failed, by its full path (or the provider's name), and why, in the store's words that
/// name it.
struct MapiFailure
{
    QString place;
    QString why;
};

/// What `object` tells of its call that failed with `result`, the record handed back through
/// `freeBuffer`; none where it tells nothing.
std::optional<MapiFailure> lastFailureOf(IMAPIProp& object, HRESULT result,
                                         const std::function<void(void*)>& freeBuffer);

} // namespace mapi
