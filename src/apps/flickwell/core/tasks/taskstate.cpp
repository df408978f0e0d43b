/*
 * Maps a state to a translated word, testing running and pending states before the outcome flags.
 */
#include "flickwell/core/tasks/taskstate.h"

#include <QObject>

namespace flickwell {

QString taskStateText(TaskState state)
{
    if (isCopying(state))
        return QObject::tr("Copying...");
    if (state == TASK_CONVERTING)
        return QObject::tr("Converting...");
    if (isPending(state))
        return QObject::tr("Pending...");
    if (state & TASK_FLAG_FAILED)
        return QObject::tr("Failed");
    if ((state & TASK_FLAG_COMPLETED) && state != TASK_DELETED)
        return QObject::tr("Completed");
    // Reached by TASK_NONE, TASK_DELETED and both running deletions, which carry no flag.
    return QObject::tr("Unknown");
}

} // namespace flickwell
