#pragma once

#include "flickwell/core/collection/reportingthread.h"

namespace flickwell {

/// Searches a folder tree for videos. Its parent gets QScanFileEvent::VideoFound for each and, once
/// the results are stored, ScanCompleted.
class CScanThread : public ReportingThread
{
    Q_OBJECT

public:
    CScanThread(QObject* parent, QString folder);
    ~CScanThread() override { stopAndWait(); }

    /// Ends this scan for good: no further event arrives, and its results are not stored.
    void softTerminate();

protected:
    void run() override;

private:
    const QString m_folder;
};

} // namespace flickwell
