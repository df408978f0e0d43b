#pragma once

#include <QString>

namespace platform {

/// Tells the user of a trouble with the surroundings, on standard error, once for each text.
void complainOnce(const QString& text);

void complainOfUnwritable(const QString& folder);

} // namespace platform
