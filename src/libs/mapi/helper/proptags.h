#pragma once

#include "mapi/api/tags.h"

namespace mapi {

/// The text property's tag in the store's form: PT_UNICODE when `unicode`, else PT_STRING8.
constexpr ULONG StringPropTag(bool unicode, ULONG tag)
{
    return CHANGE_PROP_TYPE(tag, unicode ? PT_UNICODE : PT_STRING8);
}

/// Likewise for a list of texts: PT_MV_UNICODE or PT_MV_STRING8.
constexpr ULONG MultiStringPropTag(bool unicode, ULONG tag)
{
    return CHANGE_PROP_TYPE(tag, unicode ? PT_MV_UNICODE : PT_MV_STRING8);
}

/// MAPI_UNICODE when `unicode`, else 0.
constexpr ULONG UnicodeFlag(bool unicode)
{
    return unicode ? MAPI_UNICODE : 0;
}

} // namespace mapi
