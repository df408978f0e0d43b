#include "flickwell/core/collection/scanthread.h"

#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/collection/folderscan.h"

namespace flickwell {

CScanThread::CScanThread(QObject* parent, QString folder)
    : ReportingThread(parent)
    , m_folder(std::move(folder))
{}

void CScanThread::softTerminate()
{
    requestStop();
    silence();
}

void CScanThread::run()
{
    DurationStore durations;
    QList<CachedFile> videos;
    // The walk goes on while the known durations are read, so that the two overlap.
    QList<CachedFile> found;
    const auto reportFound = [&] {
        for (const CachedFile& video : std::as_const(found)) {
            if (stopToken().stop_requested())
                break;
            const int duration = durations.durationOf(video.path, video.stamp);
            videos.append({video.path, duration});
            report(
                std::make_unique<QScanFileEvent>(QScanFileEvent::VideoFound, video.path, duration));
        }
        found.clear();
    };
    const auto take = [&](const CachedFile& video) {
        found.append(video);
        if (durations.isLoaded())
            reportFound();
    };
    scanFolder(m_folder, take, stopToken());
    reportFound();

    durations.save();
    if (stopToken().stop_requested())
        return;
    writeFileList(FileManager::scannedFilesCachePath(), kScanResultsSection, videos);
    report(std::make_unique<QScanFileEvent>(QScanFileEvent::ScanCompleted));
}

} // namespace flickwell
