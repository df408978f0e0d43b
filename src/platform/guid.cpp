/*
 * Formats a Guid through QUuid, whose text has the braces but small letters, hence the toUpper().
 */
#include "platform/guid.h"

#include <QUuid>

namespace platform {

std::string Guid::toString() const
{
    const QUuid id(data1, data2, data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5],
                   data4[6], data4[7]);
    return id.toByteArray().toUpper().toStdString();
}

} // namespace platform
