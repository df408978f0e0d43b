#pragma once

#include <QObject>

namespace flickwell {

/// Where the reports of all phone and media objects come out. The main window connects to it before
/// it makes any of them.
class ErrorReports : public QObject
{
    Q_OBJECT

public:
    static ErrorReports* instance();

signals:
    /// Emitted on the thread that failed. `details` is for the log; a silent report is only logged.
    void SignalErrorMessage(const QString& title, const QString& details, const QString& userText,
                            bool silent);
};

} // namespace flickwell
