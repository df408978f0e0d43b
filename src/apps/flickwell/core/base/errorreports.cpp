#include "flickwell/core/base/errorreports.h"

namespace flickwell {

ErrorReports* ErrorReports::instance()
{
    static ErrorReports reports;
    return &reports;
}

} // namespace flickwell
