#include "flickwell/core/phone/phonetrace.h"

namespace flickwell {

Q_LOGGING_CATEGORY(phoneTrace, "kavrel.flickwell.phone", QtWarningMsg)

} // namespace flickwell
