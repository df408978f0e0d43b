#pragma once

#include "platform/automation/automationcodes.h"
#include "platform/component.h"

#include <QStringList>

namespace platform {

/// A new object of a class that a program serves: made there through a connection with that
/// program, which is started with `command` and waited for when it does not run yet.
ComponentPtr<IComponent> createInServer(const Guid& classId, const QStringList& command,
                                        HResult& failure);

} // namespace platform
