#pragma once

// The diagnostics of the conversions: why the store refused a read, logged while the engine's
// logging level asks for it.

#include <QString>

#include <functional>

namespace mapi {
class CMapiHelper;
}

namespace outlook {

/// Takes a title and a text; empty while diagnostics are not logged.
using DiagnosticLog = std::function<void(const QString& title, const QString& text)>;

/// Logs the access layer's last error text under the title, when there is a log and a text.
void LogLastError(const DiagnosticLog& log, const mapi::CMapiHelper& helper, const QString& title);

} // namespace outlook
