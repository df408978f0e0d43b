#include "flickwell/core/phone/phoneicon.h"

#include "corbane/shell/icoreader.h"
#include "flickwell/core/phone/confserver.h"
#include "phone/devicemanager.h"
#include "platform/atomicfile.h"
#include "platform/filenames.h"

#include <QFile>

namespace flickwell::Kavrel_API {
namespace {

constexpr qsizetype kDisabledImage = 4;
constexpr qsizetype kNormalImage = 5;
constexpr QSize kLargestPicture(200, 200);

/// None without a configuration; empty when it names no picture.
std::optional<QString> configuredImageName(const QString& phoneId)
{
    Phone_VideoCapabilities caps;
    if (!API_ConfServer(phoneId).readVideoCapabilities(caps))
        return std::nullopt;
    return caps.imageName;
}

/// The images of a picture file, of which the icon takes the fifth and the sixth.
QList<QImage> imagesOf(const QByteArray& iconFile)
{
    QList<QImage> images;
    CIcoReader::ConvertIcoToImages(iconFile, images);
    return images;
}

/// Whether loadFromData() would make an icon of it.
bool holdsPicture(const QByteArray& iconFile)
{
    return imagesOf(iconFile).size() > kDisabledImage;
}

QString imagePath(const QString& folder, const QString& name, const QString& model = {})
{
    return folder + '/' + platform::safeFileName(name.isEmpty() ? model + ".ico" : name);
}

} // namespace

bool API_PhoneIcon::isConfigured(const QString& phoneId, const QString& folder)
{
    const auto name = configuredImageName(phoneId);
    if (!name || name->isEmpty())
        return false;
    QFile file(imagePath(folder, *name));
    return file.open(QIODevice::ReadOnly) && holdsPicture(file.readAll());
}

QByteArray API_PhoneIcon::readFromPhone(const QString& phoneId, const QString& model,
                                        const QString& folder)
{
    const auto name = configuredImageName(phoneId);
    const auto manager = phone::DeviceManager::open();
    if (!name || !manager)
        return {};
    const auto iconFile = manager->icon(phoneId, "DEV");
    if (!iconFile)
        return {};

    const QString path = imagePath(folder, *name, model);
    if (!iconFile->isEmpty() && !folder.isEmpty() && !QFile::exists(path))
        platform::replaceFile(path, *iconFile);
    return *iconFile;
}

void API_PhoneIcon::loadFromConfiguration(const QString& phoneId, const QString& folder)
{
    const auto name = configuredImageName(phoneId);
    if (name && !name->isEmpty())
        loadFromFile(imagePath(folder, *name));
}

void API_PhoneIcon::loadFromFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        loadFromData(file.readAll());
}

void API_PhoneIcon::loadFromPhone(const QString& phoneId, const QString& model,
                                  const QString& folder)
{
    loadFromData(readFromPhone(phoneId, model, folder));
}

bool API_PhoneIcon::hasIcon() const
{
    return m_icon.actualSize(kLargestPicture).width() > 0;
}

void API_PhoneIcon::loadFromData(const QByteArray& iconFile)
{
    const QList<QImage> images = imagesOf(iconFile);
    if (images.size() > kDisabledImage)
        m_icon.addPixmap(QPixmap::fromImage(images[kDisabledImage]), QIcon::Disabled, QIcon::On);
    if (images.size() > kNormalImage)
        m_icon.addPixmap(QPixmap::fromImage(images[kNormalImage]), QIcon::Normal, QIcon::On);
}

} // namespace flickwell::Kavrel_API
