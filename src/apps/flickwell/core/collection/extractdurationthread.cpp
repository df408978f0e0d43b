/*
 * Walks a list of videos on a worker thread, asks a DurationStore for the playing times that are
 * missing and reports each time above 0. The list is copied in the constructor, so the pass does
 * not touch the collection's own records.
 */
#include "flickwell/core/collection/extractdurationthread.h"

#include "flickwell/core/collection/durationstore.h"
#include "flickwell/core/collection/filemanager.h"

namespace flickwell {

ExtractDurationThread::ExtractDurationThread(QObject* parent)
    : ReportingThread(parent)
{
    for (const FileItem* item : FileManager::instance()->myCollectionItems())
        m_videos.append({item->uuid(), item->fileName(), item->pc.path, item->duration()});
}

void ExtractDurationThread::run()
{
    DurationStore durations;
    extractDurations(durations);
    // Saved before the end is reported, so the cache file is already written when the receiver
    // acts on that event.
    durations.save();
    report(std::make_unique<QScanFileEvent>(QScanFileEvent::DurationRead, "END",
                                            QScanFileEvent::kEnd));
}

void ExtractDurationThread::extractDurations(DurationStore& durations)
{
    constexpr QEvent::Type kType = QScanFileEvent::DurationRead;
    for (const Video& video : std::as_const(m_videos)) {
        const bool mustRead = video.duration == 0 && !video.pcPath.isEmpty();
        const int duration = mustRead ? durations.durationOf(video.pcPath) : video.duration;
        // Checked after the reading, which can take a while. A time read just before the stop is
        // not reported, but the store still has it for save().
        if (stopToken().stop_requested())
            break;
        if (duration > 0)
            report(std::make_unique<QScanFileEvent>(kType, video.fileName, duration, video.uuid));
    }
}

} // namespace flickwell
