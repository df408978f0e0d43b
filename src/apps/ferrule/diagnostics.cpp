/*
 * Defines the trace category, which shows only warnings and above by default.
 */
#include "ferrule/diagnostics.h"

namespace ferrule {

Q_LOGGING_CATEGORY(trace, "kavrel.ferrule", QtWarningMsg)

} // namespace ferrule
