#include "tamlin/process/streamfailure.h"

#include "tamlin/base/exception.h"
#include "tamlin/base/ilogger.h"

namespace tamlin {

void reportStreamFailure(const ILogger& reporter)
{
    try {
        throw;
    } catch (const Exception& exception) {
        reporter.log(kLogInfo, "#E# Exception from process: %s", exception.message());
        reporter.postError(exception.code(), exception.message());
    } catch (const std::bad_alloc&) {
        reporter.log(kLogInfo, "#E# Out of system memory, aborting");
        reporter.postWarning(IMMCU::WARNING_OUTOFMEMORY, u"ProcessThread");
        reporter.postError(IMMCU::ERROR_OUTOFRESOURCE, u"Out of system memory.");
    } catch (...) {
        reporter.log(kLogInfo, "#E# Unknown fatal error, aborting");
        reporter.postError(IMMCU::ERROR_CRITICAL, u"Unknown exception caught! Access violation?");
    }
}

} // namespace tamlin
