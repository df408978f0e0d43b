#pragma once

#include "virtualphone/core/phonestate.h"

#include <QString>

namespace virtualphone {

/// The bytes that the files of one memory take. The phone keeps the total in a small record of its
/// own, which every process shares under a lock and which outlives them: each file that the phone
/// writes or deletes adds to it or takes from it, so asking for the free room costs the same
/// however many files the memory holds. The files are added up only when there is no record yet,
/// or it was made for another folder or before the phone was last plugged in; that also takes in
/// what was put into the folder from outside the phone meanwhile. They are added up too when a
/// process that was writing a file ended before it said whether the file was written.
class MemoryUsage
{
public:
    MemoryUsage(const PhoneState& phone, const Memory& memory);

    qint64 used() const;
    /// Counts `growth` bytes more, for a file about to be written, unless the memory would then
    /// hold more than `capacity`. Shrinking is always allowed.
    bool reserve(qint64 growth, qint64 capacity) const;
    /// The file for which `reserve` counted `growth` is written, and keeps its room, or is not,
    /// and gives it back.
    void settle(qint64 growth, bool written) const;
    /// The files of the memory grew by `growth` bytes, or shrank when it is negative. Without a
    /// record nothing is noted: the next question adds the files up as they are then.
    void changed(qint64 growth) const;

    /// What the files below `folder` take, added up one by one.
    static qint64 measure(const QString& folder);

private:
    QString m_record;
    QString m_folder;
    qint64 m_plugId;
};

} // namespace virtualphone
