#pragma once

#include "flickwell/core/media/conversionsettings.h"
#include "flickwell/core/tasks/taskjob.h"

namespace flickwell {

class DeviceInfo;

namespace Kavrel_API {
class VideoConverter;
}

/// Converts a record's PC file into a new file in My collection, for the current phone or else for
/// the one that was selected last.
class CVideoConversionJob : public CTaskJob
{
public:
    explicit CVideoConversionJob(const FileItem& record);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;
    // The two ends of a conversion. Only one that has started has a file to remove.
    Outcome ConversionDoneSlot(Kavrel_API::VideoConverter& converter);
    Outcome ConversionStoppedSlot(Kavrel_API::VideoConverter& converter, bool fileStarted);

    QString m_source;
    QString m_destination;
    ConversionTarget m_target;
    /// The current phone, which the dispatcher keeps until the queue is gone; null when none.
    DeviceInfo* m_device;
};

} // namespace flickwell
