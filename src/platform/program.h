#pragma once

#include "platform/export.h"

#include <QStringList>

#include <chrono>

namespace platform {

struct ProgramRun
{
    enum Outcome { NotStarted, Ended, StillRunning, WaitFailed };

    Outcome outcome = NotStarted;
    /// The program's exit code when it Ended; -1 when a signal ended it.
    int exitCode = -1;
};

/// Starts `arguments[0]`, found on the PATH when it holds no "/", with the other arguments, and
/// never through a shell. Waits for it up to `timeout`, or for as long as it runs when that is
/// negative. A program still running then is left to run on.
KAVREL_EXPORT ProgramRun runProgram(const QStringList& arguments,
                                    std::chrono::milliseconds timeout);

/// How a started program shows its first window.
enum class StartState { Normal, Minimised };

/// Starts `arguments[0]` as `runProgram` does and leaves it to run on its own: nobody waits for
/// it, and it outlives the caller. The program learns `state` from `startState()`. False when it
/// could not be started.
KAVREL_EXPORT bool startProgram(const QStringList& arguments,
                                StartState state = StartState::Normal);

/// The state that this process was started with; Normal when its starter gave none. It is not
/// handed on to the programs that this one starts.
KAVREL_EXPORT StartState startState();

} // namespace platform
