/*
 * Compares class names and values: IsPrivateClass takes only exact capitals, while IsPublicClass
 * ignores letter case and blanks around the value.
 */
#include "privacy.h"

namespace syncmodel {

bool IsPrivateClass(const QString& value)
{
    return value == u"PRIVATE" || value == u"CONFIDENTIAL";
}

bool IsPublicClass(const QString& name, const QString& value)
{
    const bool isClass = name.compare(u"CLASS", Qt::CaseInsensitive) == 0
                         || name.compare(u"X-CLASS", Qt::CaseInsensitive) == 0;
    return isClass && value.trimmed().compare(u"PUBLIC", Qt::CaseInsensitive) == 0;
}

} // namespace syncmodel
