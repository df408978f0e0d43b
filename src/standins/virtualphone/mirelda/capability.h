#pragma once

#include "virtualphone/content/items.h"
#include "virtualphone/core/phonestate.h"

namespace virtualphone {

/// The UTF-8 XML in which a phone says what it can keep of one kind of item.
QByteArray capabilityXml(const PhoneState& phone, Kind kind);

} // namespace virtualphone
