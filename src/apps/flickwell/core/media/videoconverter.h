#pragma once

#include "flickwell/core/media/conversionsettings.h"
#include "flickwell/core/media/mediaclient.h"
#include "platform/event.h"

#include <stop_token>

namespace flickwell::Kavrel_API {

/// Converts one video at a time into an MP4 file, and reads playing times. It is made at its first
/// use and needs no setting up. Both operations block, and may be called from any thread.
class VideoConverter : public MediaClient
{
    Q_OBJECT

public:
    static VideoConverter* instance();
    ~VideoConverter() override;

    /// True when `destination`, which must be a new file, is complete; otherwise nothing of it is
    /// left. Failures are reported, a stop is not.
    bool Convert(const QString& source, const QString& destination, const ConversionTarget& target,
                 std::stop_token stop = {});

    /// 0, without a report, for a file that cannot be read. Does not wait for a conversion.
    int durationMs(const QString& file);
    int durationSeconds(const QString& file);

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
    void closeSource();

    void onEngineError(std::int32_t code, const QString& description) override;
    void onEngineStatus(tamlin::IMMCU::Status status) override;

    /// Held for the whole of a conversion.
    QMutex m_sourceLock;
    platform::Event m_ended;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_failed = false;
    std::atomic<int> m_lastProgress = 0;

    /// Queries have a unit of their own, without callbacks, so that they hide no conversion's
    /// error.
    QMutex m_queryLock;
    UnitPointer m_queryUnit;
};

} // namespace flickwell::Kavrel_API
