#pragma once

#include <QString>

namespace flickwell {

/// Makes a folder in `parent` named `base`, or "base (2)" and so on while the name is taken.
/// Gives its name; empty when it cannot be made.
QString makeNumberedFolder(const QString& parent, const QString& base);

} // namespace flickwell
