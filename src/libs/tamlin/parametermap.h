#pragma once

#include "platform/export.h"
#include "tamlin/parameterelement.h"

#include <map>
#include <string>

namespace tamlin {

class IMMCU;

/// Named values, in the order of their names.
using ParameterMap = std::map<std::u16string, ParameterElement, std::less<>>;

/// Reads the list parameter at `key` into `values`: a copy of each entry under its name, an entry
/// whose name is there already left as it was. Returns the unit's ErrorCode; invalid parameter
/// without a unit.
KAVREL_EXPORT int ReadParameterList(IMMCU* unit, const char16_t* key, ParameterMap& values);

/// Sets `values` as one list parameter at `key`, each under its name. Invalid parameter without a
/// unit or values; otherwise the unit's answer.
KAVREL_EXPORT int WriteParameterList(IMMCU* unit, const char16_t* key, const ParameterMap& values);

} // namespace tamlin
