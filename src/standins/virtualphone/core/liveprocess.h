#pragma once

#include <QtGlobal>

namespace virtualphone {

/// A process as a record that outlives it names it: its id, which the system gives to a later
/// process once it ended, and when it started, which tells the two apart.
struct ProcessMark
{
    qint64 id = 0;
    qint64 started = 0;
};

/// The mark of the calling process.
ProcessMark thisProcess();

/// Whether the process of that mark runs: one of its id that started at another time is another
/// process, and the marked one has ended.
bool isAlive(const ProcessMark& process);

} // namespace virtualphone
