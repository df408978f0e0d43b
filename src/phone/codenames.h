#pragma once

#include "phone/api/codes.h"
#include "platform/export.h"

#include <QString>

namespace phone {

/// The layer's symbolic name of a result code ("ESARV_CONNECTION_LOST"), or "Unknown Error".
KAVREL_EXPORT QString ConnectivityErrorName(Code code);

} // namespace phone
