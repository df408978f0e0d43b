#pragma once

#include "phone/api/phoneservers.h"

namespace virtualphone {

class PhoneInfoObject : public platform::Component<phone::IPhoneInfoObject>
{
public:
    phone::Code serial(QString& serial) override;
    phone::Code close() override { return phone::SARV_OK; }
};

} // namespace virtualphone
