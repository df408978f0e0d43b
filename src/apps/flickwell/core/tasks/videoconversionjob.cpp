/*
 * Runs one conversion on the shared VideoConverter and turns the flags it polls there into an
 * outcome. The constructor fixes source, destination and target on the GUI thread; Perform() then
 * adds the phone's type, starts the converter and waits on the task's thread. One of two end
 * handlers closes the source and finishes or discards the output, and applyTo() points the record
 * at the new file.
 */
#include "flickwell/core/tasks/videoconversionjob.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/media/videoconverter.h"

#include <condition_variable>
#include <mutex>

using namespace flickwell::Kavrel_API;

namespace flickwell {
namespace {

// The phone's stored profile comes first, then the general setting, then QualityMedium.
int qualityOfAbsentPhone(const QString& phoneId)
{
    if (const auto profile = readPhoneProfile(phoneId))
        return profile->quality;
    return productSettings().value("Settings/Quality", QualityMedium).toInt();
}

ConversionTarget currentTarget()
{
    const FileManager& files = *FileManager::instance();
    const bool hasCurrentPhone = !files.currentPhoneId().isEmpty();
    const QString phoneId = hasCurrentPhone ? files.currentPhoneId() : files.selectedPhoneId();

    ConversionTarget target;
    target.quality = hasCurrentPhone ? files.quality() : qualityOfAbsentPhone(phoneId);
    // Needs target.quality to be set already, since the preset used when no configuration loads is
    // chosen by it.
    if (const API_ConfServer configuration(phoneId); configuration.isLoaded())
        configuration.readVideoCapabilities(target.capabilities);
    else
        target.capabilities = Phone_VideoCapabilities::preset(target.quality);
    return target;
}

/// Returns early when `stop` is requested.
void pause(std::chrono::milliseconds interval, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any stopRequested;
    std::unique_lock lock(mutex);
    // The predicate is never true and nothing notifies, so the wait ends by time-out or stop
    // request alone; the local mutex is there only because the wait needs a lock.
    stopRequested.wait_for(lock, stop, interval, [] { return false; });
}

/// Looks at the converter every 100 ms until the conversion has ended. Only the job that started
/// the running conversion may cancel it, since the converter cannot tell one conversion from
/// another.
bool waitForEnd(VideoConverter& converter, std::stop_token stop)
{
    constexpr std::chrono::milliseconds kPollInterval(100);
    for (;;) {
        // Checked before the stop request, so a conversion that completes just as it is cancelled
        // still counts as done. The flag is reset because the next conversion uses the same
        // converter.
        if (converter.isDone()) {
            converter.setDone(false);
            return true;
        }
        if (converter.isStopped()) {
            converter.clearStopped();
            return false;
        }
        // A conversion that has not told of its start cannot be cancelled yet; the next look
        // tries again.
        const bool cancel = stop.stop_requested();
        if (cancel)
            converter.CancelConversion();
        // Once stop is requested its token would end every pause at once and make this loop spin;
        // an empty token keeps the 100 ms between attempts to cancel.
        pause(kPollInterval, cancel ? std::stop_token() : stop);
    }
}

} // namespace

CVideoConversionJob::CVideoConversionJob(const FileItem& record)
    : m_source(record.pc.path)
    , m_destination(FileManager::instance()->uniqueCollectionPath(FileManager::myCollectionFolder()
                                                                  + '/' + record.pc.name + ".mp4"))
    , m_target(currentTarget())
    , m_device(FileManager::instance()->currentDevice())
{}

CTaskJob::Outcome CVideoConversionJob::Perform(std::stop_token stop)
{
    if (m_device) {
        // Asked here rather than where the job is made: the phone may be slow to answer.
        m_target.deviceType = m_device->deviceType();
        m_target.deviceTypeDetail = m_device->deviceTypeDetail();
    }

    VideoConverter* converter = VideoConverter::instance();
    // A direct connection relays progress on the thread that emits it, without queuing it to the
    // thread the job belongs to.
    const auto progress = connect(converter, &VideoConverter::sig_progress, this,
                                  &CTaskJob::progressChanged, Qt::DirectConnection);
    QString outName = m_destination;
    const bool started =
        converter->Convert(FileManager::myCollectionFolder(), m_source, outName, m_target);
    // Keeps whatever name Convert() leaves in outName, as applyTo() hands this path to the record.
    m_destination = outName;
    // When the start fails there is no end to wait for, and waiting would poll for flags that this
    // job did not cause.
    const bool done = started && waitForEnd(*converter, stop);
    const Outcome outcome =
        done ? ConversionDoneSlot(*converter) : ConversionStoppedSlot(*converter, started);
    // The converter outlives this job, and progress of a later conversion must not be relayed from
    // here.
    disconnect(progress);
    return outcome;
}

CTaskJob::Outcome CVideoConversionJob::ConversionDoneSlot(VideoConverter& converter)
{
    converter.closeSource();
    // A conversion that ran to its end still fails if its output cannot be finished.
    return converter.finishDestination() ? Outcome::Done : Outcome::Failed;
}

CTaskJob::Outcome CVideoConversionJob::ConversionStoppedSlot(VideoConverter& converter,
                                                             bool fileStarted)
{
    converter.closeSource();
    if (fileStarted)
        converter.discardDestination();
    return Outcome::Failed;
}

void CVideoConversionJob::applyTo(FileItem& record) const
{
    record.pc.path = m_destination;
    record.pc.outputPath = m_destination;
}

} // namespace flickwell
