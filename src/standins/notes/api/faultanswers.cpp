// The statuses of a database that a test asked to be held by another program, to have no room
// left, to be damaged or slow.

#include "notes/api/runtime.h"

#include "faults/store/storefaults.h"

namespace notesruntime {

STATUS openRefusal(const QString& folder)
{
    const standinfaults::StoreFaults faults = standinfaults::enterStore(folder);
    if (faults.locked)
        return ERR_DB_IN_USE;
    if (faults.damaged)
        return ERR_DAMAGED;
    return NOERROR;
}

STATUS writeRefusal(const Database& database)
{
    const standinfaults::StoreFaults faults = standinfaults::enterStore(database.folder());
    if (faults.locked)
        return ERR_DB_IN_USE;
    if (faults.full)
        return ERR_DISK_FULL;
    return NOERROR;
}

} // namespace notesruntime
