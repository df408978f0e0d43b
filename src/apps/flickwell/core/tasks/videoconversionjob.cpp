#include "flickwell/core/tasks/videoconversionjob.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/media/videoconverter.h"

using namespace flickwell::Kavrel_API;

namespace flickwell {
namespace {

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
    if (const API_ConfServer configuration(phoneId); configuration.isLoaded())
        configuration.readVideoCapabilities(target.capabilities);
    else
        target.capabilities = Phone_VideoCapabilities::preset(target.quality);

    if (DeviceInfo* device = files.currentDevice()) {
        target.deviceType = device->deviceType();
        target.deviceTypeDetail = device->deviceTypeDetail();
    }
    return target;
}

} // namespace

CVideoConversionJob::CVideoConversionJob(const FileItem& record)
    : m_source(record.pc.path)
    , m_destination(FileManager::instance()->uniqueCollectionPath(FileManager::myCollectionFolder()
                                                                  + '/' + record.pc.name + ".mp4"))
    , m_target(currentTarget())
{}

CTaskJob::Outcome CVideoConversionJob::Perform(std::stop_token stop)
{
    VideoConverter* converter = VideoConverter::instance();
    const auto progress = connect(converter, &VideoConverter::sig_progress, this,
                                  &CTaskJob::progressChanged, Qt::DirectConnection);
    const bool converted = converter->Convert(m_source, m_destination, m_target, std::move(stop));
    disconnect(progress);
    return converted ? Outcome::Done : Outcome::Failed;
}

void CVideoConversionJob::applyTo(FileItem& record) const
{
    record.pc.path = m_destination;
    record.pc.outputPath = m_destination;
}

} // namespace flickwell
