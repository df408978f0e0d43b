#pragma once

#include "platform/export.h"

#include <QString>

namespace platform {

/// The text with each number in it, such as a phone number with its plus sign, held left to right
/// between two left-to-right marks, where the text holds right-to-left script: otherwise a number
/// after an Arabic or Hebrew name shows its plus sign at its far end. A text without such script
/// comes back as it is.
KAVREL_EXPORT QString withNumbersLeftToRight(const QString& text);

} // namespace platform
