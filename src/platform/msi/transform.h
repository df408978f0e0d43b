#pragma once

#include <QString>

typedef struct _LibmsiDatabase LibmsiDatabase;

namespace platform {
class IStorage;
}

namespace platform::msi {

/// Applies the transform that `transform`, the root of its compound file, holds to `database`,
/// which is open for changes: first the tables that it adds, with their columns, the tables that
/// it removes and the columns that it adds to a table, then its rows, added, changed and removed
/// as the table streams say, each through a query, with the streams that its rows set. Table and
/// column names reach a query quoted and only where they are plain names. Empty when it applied,
/// else why not. A transform that cannot be read, whose conditions the package fails, whose
/// strings are of another code page than the package's, that names a table or column the
/// database lacks, adds a table or row the database holds, or removes or changes one it lacks
/// where its summary does not let that pass, is refused with its reason; the changes before the
/// fault are in the database then, whose changes the caller discards.
QString applyTransform(LibmsiDatabase* database, IStorage& transform);

} // namespace platform::msi
