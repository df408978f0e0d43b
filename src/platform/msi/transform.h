#pragma once

#include <QString>

typedef struct _LibmsiDatabase LibmsiDatabase;

namespace platform::msi {

/// Applies the transform at `path` to `database`, which is open for changes: its rows are added,
/// changed and removed as the transform's table streams say, each through a query. Empty when it
/// applied, else why not. A transform that cannot be read, that names a table or column the
/// database lacks, adds a row the database holds or changes or removes one it lacks, is refused
/// with its reason; the rows before the fault are in the database then, whose changes the caller
/// discards.
QString applyTransform(LibmsiDatabase* database, const QString& path);

} // namespace platform::msi
