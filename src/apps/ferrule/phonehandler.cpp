#include "ferrule/phonehandler.h"

#include "phone/phoneconfiguration.h"
#include "platform/settings.h"

namespace ferrule {

bool PhoneHandler::readWallpaperSize()
{
    using phone::ConfigurationError;

    const QString serial =
        platform::Settings("Kavrel", "Portmoot").value("selectedPhone").toString();
    const auto identity = phone::readPhoneIdentity(serial);
    if (!identity && identity.error() != ConfigurationError::Missing)
        return false;

    const auto properties = phone::readPhoneProperties(
        phone::phonePropertiesPath(identity.valueOr({}), "HarvaneConf", serial));
    if (!properties)
        return properties.error() == ConfigurationError::Missing;

    m_wallpaperSize = properties->value("ImgWallpaperSize", m_wallpaperSize);
    return true;
}

} // namespace ferrule
