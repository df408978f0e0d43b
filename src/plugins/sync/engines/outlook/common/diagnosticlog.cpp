#include "sync/engines/outlook/common/diagnosticlog.h"

#include "mapi/helper/mapihelper.h"

namespace outlook {

void LogLastError(const DiagnosticLog& log, const mapi::CMapiHelper& helper, const QString& title)
{
    if (log && !helper.GetLastErrorText().isEmpty())
        log(title, helper.GetLastErrorText());
}

} // namespace outlook
