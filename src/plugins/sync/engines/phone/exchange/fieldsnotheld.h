#pragma once

// What a record of the PC holds that the phone has no place for, which the run names.

#include "syncmodel/vobject/entry.h"

#include <QStringList>

#include <functional>

namespace phoneengine {

/// The name of each property of `record` with a value that `isCarried` does not take, once for
/// each value; what describes the PC's record rather than the item, such as its UID, its stamps
/// or the zone of its times, is never named.
QStringList FieldsNotHeld(const syncmodel::CEntry& record,
                          const std::function<bool(const QString& name)>& isCarried);

} // namespace phoneengine
