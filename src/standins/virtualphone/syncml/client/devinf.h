#pragma once

#include "virtualphone/core/phonestate.h"
#include "virtualphone/syncml/client/settings.h"
#include "virtualphone/syncml/codec/element.h"

namespace virtualphone::syncml {

/// "./devinf12" or "./devinf11".
QByteArray deviceInfoUri(Version version);
/// The Meta Type of device information in the session's encoding.
QByteArray deviceInfoType(Encoding encoding);

/// The phone's device information: one data store for each store that its model keeps, with
/// properties only when it declares its capabilities.
Element deviceInfo(const PhoneState& phone, const ClientSettings& settings);

} // namespace virtualphone::syncml
