#include "virtualphone/abapi/direct/infoobject.h"

#include "virtualphone/abapi/direct/contactserver.h"

namespace virtualphone {

phone::Code PhoneInfoObject::serial(QString& serial)
{
    serial.clear();
    const auto link = openDirectPhone("PhoneInfoObject::serial");
    if (!link)
        return link.error();
    serial = (*link)->serial();
    return phone::SARV_OK;
}

} // namespace virtualphone
