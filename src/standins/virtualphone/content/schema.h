#pragma once

#include "platform/database.h"

namespace virtualphone {

/// Sets a connection up and, with `isNewPhone`, for a phone that has no store yet, makes the
/// tables. `lockPath` keeps two processes from doing so at once. A store without tables is none
/// for a phone that had one: its items were lost, and it never reads as an empty phone.
bool prepareItemDatabase(platform::Database& database, const QString& lockPath, bool isNewPhone);

} // namespace virtualphone
