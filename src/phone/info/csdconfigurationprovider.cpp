#include "phone/info/csdconfigurationprovider.h"

#include "phone/api/conversions.h"
#include "phone/info/ketlreaders.h"

namespace phone {
namespace {

QString uiManufacturer()
{
    CKetl2InfoReader reader;
    reader.ReadKetl(nullptr);
    return fromWide(reader.GetUIManufacturer());
}

} // namespace

CCSDConfigurationProvider::CCSDConfigurationProvider()
    : m_client(uiManufacturer())
{}

bool CCSDConfigurationProvider::ExpandSupportedList(const QString& text, QString& list) const
{
    const std::optional<QStringList> models = m_client.List(text);
    if (models)
        list = models->join(u';') + u';';
    return models.has_value();
}

} // namespace phone
