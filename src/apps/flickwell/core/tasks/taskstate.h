/*
 * Defines what a task can be asked to do and the states it can be in, with predicates over those
 * states. Each state combines a step number with flags, so the queue can ask whether a task waits
 * or has ended without listing states. No two states share a step number.
 */
#pragma once

#include <QString>

namespace flickwell {

enum class TaskKind {
    ConvertToCollection,
    ConvertToPhone,
    DeleteFromPC,
    DeleteFromPhone,
    CopyToPC,
    CopyToPhone,
    /// Of a record without a task.
    NoTask,
};

// Flags combine: TASK_CONVERTED is 0x100000 | 0x1000 | 0x7, which makes 0x101007.
inline constexpr int TASK_FLAG_CONVERSION = 0x1000;
inline constexpr int TASK_FLAG_PENDING = 0x10000;
inline constexpr int TASK_FLAG_COMPLETED = 0x100000;
inline constexpr int TASK_FLAG_FAILED = 0x1000000;

/// The low twelve bits name the step; the flags classify it.
enum TaskState : int {
    TASK_NONE = 0,
    TASK_COPYING_TO_PHONE = 0x6,
    TASK_COPYING_TO_PC = 0xF,
    TASK_DELETING_FROM_PHONE = 0x12,
    TASK_DELETING_FROM_PC = 0x13,
    TASK_CONVERTING = TASK_FLAG_CONVERSION | 0x5,
    TASK_PENDING_CONVERT = TASK_FLAG_PENDING | 0x2,
    TASK_PENDING_DELETE_PC = TASK_FLAG_PENDING | 0xA,
    TASK_PENDING_DELETE_PHONE = TASK_FLAG_PENDING | 0xB,
    TASK_PENDING_COPY_TO_PC = TASK_FLAG_PENDING | 0xD,
    TASK_PENDING_COPY_TO_PHONE = TASK_FLAG_PENDING | 0xE,
    TASK_COPIED_TO_PHONE = TASK_FLAG_COMPLETED | 0x1,
    TASK_REMOVED = TASK_FLAG_COMPLETED | 0x8,
    TASK_COPIED_TO_PC = TASK_FLAG_COMPLETED | 0x10,
    TASK_DELETED = TASK_FLAG_COMPLETED | 0x14,
    // Ended as far as hasEnded() can tell, so a task left in this state is retired at the queue's
    // next pass.
    TASK_CONVERTED = TASK_FLAG_COMPLETED | TASK_FLAG_CONVERSION | 0x7,
    /// Also where every cancelled task and failed conversion ends.
    TASK_FAILED = TASK_FLAG_FAILED | 0x9,
    TASK_DELETE_FAILED = TASK_FLAG_FAILED | 0xC,
    TASK_CANCELLED = TASK_FLAG_FAILED | 0x15,
    TASK_CONVERT_FAILED = TASK_FLAG_FAILED | TASK_FLAG_CONVERSION | 0x11,
};

constexpr bool isPending(TaskState state)
{
    return (state & TASK_FLAG_PENDING) != 0;
}

// Cancelled and removed tasks count as ended as well; TASK_NONE is neither pending nor ended.
constexpr bool hasEnded(TaskState state)
{
    return (state & (TASK_FLAG_COMPLETED | TASK_FLAG_FAILED)) != 0;
}

// Compared by value because no flag marks a copy.
constexpr bool isCopying(TaskState state)
{
    return state == TASK_COPYING_TO_PHONE || state == TASK_COPYING_TO_PC;
}

/// A deletion that has begun cannot be stopped.
constexpr bool isDeleting(TaskState state)
{
    return state == TASK_DELETING_FROM_PHONE || state == TASK_DELETING_FROM_PC;
}

constexpr bool isDeletion(TaskKind kind)
{
    return kind == TaskKind::DeleteFromPC || kind == TaskKind::DeleteFromPhone;
}

QString taskStateText(TaskState state);

} // namespace flickwell
