#pragma once

#include <QString>

namespace platform {

/// One word of a desktop file's Exec line: quoted for the command, then escaped as a value.
QString desktopExecWord(QString word);

} // namespace platform
