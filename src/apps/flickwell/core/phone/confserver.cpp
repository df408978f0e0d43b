/*
 * Turns a phone's configuration into video limits and quality levels. The constructor looks up the
 * identity once, and readVideoCapabilities() builds the properties path from it.
 * isProgramEnabled() goes to the device manager with the phone id instead and needs no identity.
 */
#include "flickwell/core/phone/confserver.h"

#include "flickwell/core/base/quality.h"
#include "phone/devicemanager.h"

#include <QStringList>

namespace flickwell::Kavrel_API {
namespace {

constexpr int kHighBitrate = 384;
constexpr int kMediumBitrate = 192;
constexpr int kLowBitrate = 128;

} // namespace

Phone_VideoCapabilities Phone_VideoCapabilities::preset(int quality)
{
    switch (quality) {
    case QualityHigh:
        return {.bitrate = kHighBitrate};
    case QualityMedium:
        return {.bitrate = kMediumBitrate};
    default:
        return {.width = 176, .height = 144, .bitrate = kLowBitrate};
    }
}

int Phone_VideoCapabilities::quality() const
{
    // The constants are lower bounds: 384 is high, 383 and 192 are medium, 191 is low.
    if (bitrate >= kHighBitrate)
        return QualityHigh;
    return bitrate >= kMediumBitrate ? QualityMedium : QualityLow;
}

API_ConfServer::API_ConfServer(const QString& phoneId)
    : m_phoneId(phoneId)
{
    if (phoneId.isEmpty())
        return;

    const auto identity = phone::readPhoneIdentity(phoneId);
    // An incomplete identity counts as loaded too, but m_identity stays empty, so
    // readVideoCapabilities() still returns false.
    m_loaded = identity || identity.error() == phone::ConfigurationError::Incomplete;
    if (identity)
        m_identity = *identity;
}

bool API_ConfServer::readVideoCapabilities(Phone_VideoCapabilities& caps) const
{
    if (!m_identity)
        return false;

    const QString path = phone::phonePropertiesPath(*m_identity, "Quendra", m_phoneId);
    const auto file = phone::readPhoneProperties(path);
    if (!file && file.error() != phone::ConfigurationError::Missing)
        return false;
    // A missing file passes as one without entries: bitrateKnown becomes false, and the size check
    // below decides the result.
    const phone::PhoneProperties properties = file.valueOr({});

    const QString bitrate = properties.value("MaxBitrate");
    caps.bitrateKnown = !bitrate.isEmpty();
    if (caps.bitrateKnown)
        caps.bitrate = bitrate.toInt();
    caps.imageName = properties.value("DEV");

    const QString size = properties.value("ImgWallpaperSize");
    // The bit rate and image name are already written here, so they reach the caller even when the
    // result is false.
    if (size.isEmpty()) // This model states no size, and plays the default one.
        return path.contains("TK-83", Qt::CaseInsensitive);

    const QStringList sides = size.split(',');
    if (sides.size() != 2)
        return false;
    caps.width = sides[0].toInt();
    caps.height = sides[1].toInt();
    return true;
}

bool API_ConfServer::isProgramEnabled() const
{
    const auto manager = phone::DeviceManager::open();
    if (!manager)
        return false;
    const auto disabled = manager->property(m_phoneId, "Zorv_disabled");
    // No answer counts as not enabled; an answer other than "1" counts as enabled.
    return disabled && *disabled != "1";
}

} // namespace flickwell::Kavrel_API
