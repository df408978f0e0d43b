/*
 * Runs one folder scan on its own thread: run() reports videos through the callback it hands to
 * scanFolder(), saves the durations, then stores the list and reports completion unless a stop was
 * requested.
 */
#include "flickwell/core/collection/scanthread.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/filemanager.h"

namespace flickwell {

CScanThread::CScanThread(QObject* parent, QString folder)
    : ReportingThread(parent)
    , m_folder(std::move(folder))
{}

// To be called on the thread that delivers the events, since deliver() reads the flag set by
// silence() without a lock.
void CScanThread::softTerminate()
{
    requestStop();
    silence();
}

void CScanThread::run()
{
    DurationStore durations;
    QList<CachedFile> videos;
    const auto reportFound = [this](const CachedFile& video) {
        report(std::make_unique<QScanFileEvent>(QScanFileEvent::VideoFound, video.path,
                                                video.duration));
    };
    FileManager::scanFolder(videos, m_folder, videoNamePatterns(), durations, reportFound,
                            stopToken());
    // Durations are saved even from a stopped scan, whose partial list must not replace the stored
    // one.
    durations.save();
    if (stopToken().stop_requested())
        return;
    // As FileManager::saveScanResults() does, but from the results of this scan alone.
    writeFileList(FileManager::scannedFilesCachePath(), kScanResultsSection, videos,
                  /*overwrite=*/true);
    report(std::make_unique<QScanFileEvent>(QScanFileEvent::ScanCompleted));
}

} // namespace flickwell
