#pragma once

#include "platform/export.h"

#include <QStringList>

namespace syncmodel {

/// Each name once, in the order first met, with its count where it comes more than once:
/// "ORG, TEL (2)".
KAVREL_EXPORT QString CountedNames(const QStringList& names);

} // namespace syncmodel
