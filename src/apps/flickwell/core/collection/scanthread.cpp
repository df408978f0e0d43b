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
    const auto take = [&](const CachedFile& video) {
        const int duration = durations.durationOf(video.path, video.stamp);
        videos.append({video.path, duration});
        report(std::make_unique<QScanFileEvent>(QScanFileEvent::VideoFound, video.path, duration));
    };
    scanFolder(m_folder, take, stopToken());

    durations.save();
    if (stopToken().stop_requested())
        return;
    writeFileList(FileManager::scannedFilesCachePath(), kScanResultsSection, videos);
    report(std::make_unique<QScanFileEvent>(QScanFileEvent::ScanCompleted));
}

} // namespace flickwell
