#pragma once

#include <QtGlobal>

namespace virtualphone {

/// Whether the process of that id runs, in this user's or another's name.
bool isAlive(qint64 process);

} // namespace virtualphone
