#pragma once

#include <QFont>

namespace flickwell {

/// Installs the translation for the suite's language, if the program has any. One in a script that
/// the program's font lacks brings back `systemFont`, and may turn the layout right to left.
void installTranslations(const QFont& systemFont);

} // namespace flickwell
