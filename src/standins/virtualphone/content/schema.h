#pragma once

#include "platform/database.h"

namespace virtualphone {

/// Sets a connection up and, for a phone that has no store yet, makes the tables. `lockPath` keeps
/// two processes from doing so at once.
bool prepareItemDatabase(platform::Database& database, const QString& lockPath);

} // namespace virtualphone
