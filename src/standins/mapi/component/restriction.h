#pragma once

#include "mapi/store/propertybag.h"

#include "mapi/api/types.h"

namespace mapistandin {

/// The restrictions a table takes: AND, OR, NOT, EXIST, PROPERTY and CONTENT, nested at most
/// this deep.
inline constexpr int kMaxRestrictionDepth = 16;

/// S_OK, or MAPI_E_TOO_COMPLEX for a restriction the table cannot apply.
mapi::HRESULT checkRestriction(const mapi::SRestriction* restriction, int depth = 0);
bool matches(const mapi::SRestriction& restriction, const mapistore::PropertyBag& row);

} // namespace mapistandin
