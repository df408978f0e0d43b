#pragma once

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Whether a property describes the writer's record rather than the item: its id, revision,
/// version and times of writing, and the sync family's own marks. Every store keeps records of
/// its own, and their loss is nobody's. The office of a contact's position, which a PC store
/// keeps under the sync family's own name, is the person's. Names are compared without regard to
/// case.
KAVREL_EXPORT bool IsRecordBookkeeping(const QString& name);

} // namespace syncmodel
