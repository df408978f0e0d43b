#include "sensitivity.h"

#include "syncmodel/vobject/privacy.h"

namespace outlook {

std::int32_t SensitivityOfClass(const QString& value)
{
    return syncmodel::IsPrivateClass(value) ? kPrivateSensitivity : 0;
}

QString ClassOfSensitivity(std::int32_t sensitivity)
{
    if (sensitivity == kPrivateSensitivity)
        return u"PRIVATE"_qs;
    if (sensitivity == kConfidentialSensitivity)
        return u"CONFIDENTIAL"_qs;
    return u"PUBLIC"_qs;
}

} // namespace outlook
