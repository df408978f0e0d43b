#pragma once

#include <QString>

typedef struct _LibmsiDatabase LibmsiDatabase;

namespace platform {
class IStorage;
}

namespace platform::msi {

/// Applies the transform that `transform`, the root of its compound file, holds to `database`,
/// which is open for changes: its rows are added, changed and removed as the transform's table
/// streams say, each through a query, with the streams that its rows set. Empty when it applied,
/// else why not. A transform that cannot be read, whose conditions the package fails, that names
/// a table or column the database lacks, or that adds a row the database holds or changes or
/// removes one it lacks where its summary does not let that pass, is refused with its reason; the
/// rows before the fault are in the database then, whose changes the caller discards.
QString applyTransform(LibmsiDatabase* database, IStorage& transform);

} // namespace platform::msi
