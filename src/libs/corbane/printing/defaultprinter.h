#pragma once

#include "platform/export.h"

#include <QString>

namespace corbane {

/// The printer that printing starts on: the system's default one, or, on a machine without
/// printers, the print dialog's own PDF writer, so that printing stays open to the user.
KAVREL_EXPORT QString defaultPrinterName();

} // namespace corbane
