/*
 * Asks the task manager whether all transfers have ended and, if so, shows the idle status.
 */
#include "flickwell/views/viewhost.h"

#include "flickwell/core/tasks/taskmanager.h"

namespace flickwell {

bool IViewHost::allTransfersEnded() const
{
    return taskManager()->AllTasksEnded();
}

void IViewHost::TransferStateUpdatedSlot()
{
    if (allTransfersEnded())
        showNoTransfers();
}

} // namespace flickwell
