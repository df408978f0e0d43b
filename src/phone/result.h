#pragma once

#include "phone/api/codes.h"
#include "platform/result.h"

namespace phone {

/// A value, or the code with which the connectivity layer refused it.
template<typename Value>
using Result = platform::Result<Value, Code>;

} // namespace phone
