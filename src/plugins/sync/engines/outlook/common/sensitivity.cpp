#include "sensitivity.h"

#include "syncmodel/vobject/privacy.h"

namespace outlook {

std::int32_t SensitivityOfClass(const QString& value)
{
    return syncmodel::IsPrivateClass(value) ? kPrivateSensitivity : 0;
}

QString ClassOfSensitivity(std::int32_t sensitivity)
{
    return sensitivity == kPrivateSensitivity ? u"PRIVATE"_qs : u"PUBLIC"_qs;
}

} // namespace outlook
