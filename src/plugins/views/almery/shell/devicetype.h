#pragma once

#include <QString>

namespace almery {

/// Asks the phone for its device type and tells the entry editor whether it is a phone with the
/// reduced calendar: any phone but a basic one, or one that cannot be asked. For a worker thread.
void checkDeviceType(const QString& imei);

} // namespace almery
