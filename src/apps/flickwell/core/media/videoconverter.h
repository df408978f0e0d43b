#pragma once

#include "flickwell/core/media/conversionsettings.h"
#include "flickwell/core/media/mediaclient.h"
#include "platform/stagedpath.h"

#include <array>
#include <cstdint>
#include <memory>

namespace flickwell::Kavrel_API {

/// The file that a conversion into `outDir` writes for `outName`: its name without the suffix, in
/// that folder, with the suffix ".mp4".
QString conversionDestination(const QString& outDir, const QString& outName);

/// Converts one video at a time into an MP4 file, and reads playing times. It is made at its first
/// use and needs no setting up.
///
/// A conversion belongs to the thread that starts it: Convert() starts it and returns, that thread
/// then looks at isDone() and isStopped() until one is set, may cancel it with CancelConversion(),
/// and ends it with closeSource(), which another conversion waits for.
class VideoConverter : public MediaClient
{
    Q_OBJECT

public:
    static VideoConverter* instance();
    ~VideoConverter() override;

    /// Starts converting `source` for `target` into `outDir`, which is made when missing; `outName`
    /// then holds the path of the new file, which must not exist yet. The engine writes beside it,
    /// and finishDestination() gives it that name. False, with a report, when the conversion cannot
    /// start; nothing of the file is then left.
    bool Convert(const QString& outDir, const QString& source, QString& outName,
                 const ConversionTarget& target);
    /// Ends a running conversion, which then counts as stopped. False when none runs yet.
    bool CancelConversion();
    /// Closes the source of the conversion, whatever its end. False when none is open.
    bool closeSource();
    /// After closeSource() of a conversion that is done, gives the written file its name. False,
    /// with a report, when it cannot.
    bool finishDestination();
    /// Takes away what a conversion that did not end well wrote.
    void discardDestination();

    bool isDone() const { return m_bDone; }
    void setDone(bool done) { m_bDone = done; }
    /// Set by an error and by a cancel.
    bool isStopped() const { return m_bStopped; }
    void clearStopped() { m_bStopped = false; }

    /// 0, without a report, for a file that cannot be read. Does not wait for a conversion.
    int durationMs(const QString& file);
    int durationSeconds(const QString& file);
    /// The picture's width into size[0] and its height into size[1]. False, without a report, for
    /// a file that cannot be read. Does not wait for a conversion.
    bool getVideoSize(std::array<std::uint32_t, 2>& size, const QString& file);

signals:
    // Emitted on the engine's callback thread.
    void sig_started();
    /// Only when the percentage has grown.
    void sig_progress(int percent);

private:
    VideoConverter();

    bool Open(const QString& file);
    SourceInfo getSourceInfo();
    bool start(const QString& source, const QString& destination, const ConversionTarget& target);
    /// Unless the engine has told of the failure itself.
    void reportStartFailure();

    void onEngineError(std::int32_t code, const QString& description) override;
    void onEngineStatus(tamlin::IMMCU::Status status) override;

    /// Held from a successful Open() until closeSource().
    QMutex m_sourceLock;
    QMutex m_cancelLock;
    std::atomic<bool> m_bSourceOpen = false;
    std::atomic<bool> m_bRunning = false;
    std::atomic<bool> m_bDone = false;
    std::atomic<bool> m_bStopped = false;
    /// What follows from the first error of a conversion would only repeat it.
    std::atomic<bool> m_errorReported = false;
    std::atomic<int> m_lastProgress = 0;

    /// Queries have a unit of their own, without callbacks, so that they hide no conversion's
    /// error.
    QMutex m_queryLock;
    UnitPointer m_queryUnit;

    /// Where the running conversion writes, until it has been finished or discarded.
    std::unique_ptr<platform::StagedPath> m_stage;
    QString m_failureTitle;
};

} // namespace flickwell::Kavrel_API
