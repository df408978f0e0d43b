#pragma once

#include "syncmodel/text/formattext.h"

#include <QString>

namespace synch {

using syncmodel::FormatText;

/// "SRC", "INS", "AMD", "DEL", "SHD", "DTD", "REI", "UND", and "UNK" for any other code.
QString EntryStateName(int code);
/// "Appointment" … "Note", "Files" for 16, "Unknown" for any other value.
QString DataTypeName(int type);
/// "APT" … "NOT", "FIL" for 16; empty for any other value.
QString DataTypeShortName(int type);

} // namespace synch
