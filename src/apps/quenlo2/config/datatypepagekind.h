#pragma once

#include "quenlo2/config/partnershippages.h"

namespace quenlo2 {

/// The sheets' data type page: the program's own.
DataTypePageKind DataTypePageOfProgram();

} // namespace quenlo2
