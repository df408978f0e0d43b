#include "privacy.h"

namespace syncmodel {

bool IsPrivateClass(const QString& value)
{
    return value == u"PRIVATE" || value == u"CONFIDENTIAL";
}

} // namespace syncmodel
