#pragma once

// What the entry points of content access share.

#include "virtualphone/core/entry.h"
#include "virtualphone/mirelda/contentsession.h"

namespace virtualphone {

Family& contentFamily();

/// The frame of every call that reaches the phone: finds the `Object` behind `handle`, lets the
/// phone's faults strike, and then answers `work(object)`.
template<typename Object, typename Work>
phone::Code callPhone(const void* handle, const char* function, Work work)
{
    const std::shared_ptr<Object> object = contentFamily().find<Object>(handle);
    if (!object)
        return phone::ESARV_INVALID_HANDLE;

    phone::Code code = phone::SARV_OK;
    if constexpr (std::is_same_v<Object, ContentSession>)
        code = object->enter(function);
    else
        code = object->session().enter(function);
    return code != phone::SARV_OK ? code : work(object);
}

} // namespace virtualphone
