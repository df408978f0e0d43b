#pragma once

#include "flickwell/core/collection/reportingthread.h"

namespace flickwell {

class DurationStore;

/// Finds the playing times of the videos that My collection holds at its construction. Its parent
/// gets QScanFileEvent::DurationRead for each that has one, and a last one with the value kEnd,
/// after which the thread deletes itself.
class ExtractDurationThread : public ReportingThread
{
    Q_OBJECT

public:
    explicit ExtractDurationThread(QObject* parent);
    ~ExtractDurationThread() override { stopAndWait(); }

    /// Ends the pass after the video that it is working on.
    void phoneDisconnected() { requestStop(); }

protected:
    void run() override;

private:
    /// Reports each video's playing time, reading those that are not known yet.
    void extractDurations(DurationStore& durations);

    struct Video
    {
        QUuid uuid;
        QString fileName;
        /// Empty for a video that is only on the phone.
        QString pcPath;
        int duration = 0;
    };

    QList<Video> m_videos;
};

} // namespace flickwell
