#include "sensitivity.h"

namespace outlook {

std::int32_t SensitivityOfClass(const QString& value)
{
    if (value == u"PRIVATE" || value == u"CONFIDENTIAL")
        return kPrivateSensitivity;
    return 0;
}

QString ClassOfSensitivity(std::int32_t sensitivity)
{
    return sensitivity == kPrivateSensitivity ? u"PRIVATE"_qs : u"PUBLIC"_qs;
}

} // namespace outlook
