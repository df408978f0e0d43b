#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform {

/// Takes away, from the user's and the machine's "Software\Classes", what the programs named by
/// their paths registered for themselves as they ran: each file type, protocol and application
/// key whose commands or icon name one of them, each class id that one of them serves, the
/// ProgIDs of those class ids, and each extension's choice of a file type that went. What the
/// user or other programs wrote beside them stays as it was. False when a key could not be
/// removed.
KAVREL_EXPORT bool forgetClassesOf(const QStringList& programs);

} // namespace platform
