#include "phone/info/csdconfigurationprovider.h"

#include "phone/api/conversions.h"
#include "phone/info/deviceentries.h"
#include "phone/info/ketlreaders.h"
#include "phone/info/supportedlist.h"

#include <optional>

namespace phone {
namespace {

QString readUiManufacturer()
{
    CKetl2InfoReader reader;
    reader.ReadKetl(nullptr);
    return fromWide(reader.GetUIManufacturer());
}

} // namespace

CCSDConfigurationProvider::CCSDConfigurationProvider()
    : CCSDConfigurationProvider(readUiManufacturer())
{}

CCSDConfigurationProvider::CCSDConfigurationProvider(const QString& manufacturer)
    : m_manufacturer(manufacturer)
    , m_client(manufacturer)
{}

bool CCSDConfigurationProvider::ExpandSupportedList(const QString& text, QString& list) const
{
    const std::optional<QStringList> models = m_client.List(text);
    if (models)
        list = models->join(u';') + u';';
    return models.has_value();
}

bool CCSDConfigurationProvider::IsSupportedDevice(std::uint16_t identifier,
                                                  const QString& list) const
{
    const Result<DeviceManager> manager = DeviceManager::open();
    if (!manager)
        return false;
    std::optional<bool> supported;
    for (const DeviceEntry& entry : BuildDeviceList(*manager, *this))
        if (entry.identifier == identifier)
            supported = MatchesSupportedList(entry.model, list);
    return supported.value_or(false);
}

} // namespace phone
