#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <sys/types.h>

namespace platform::msi {

/// A process of this user that runs a program of a product.
struct RunningProgram
{
    pid_t pid = 0;
    QString program;
};

/// The processes of this user whose program is one of `files`, this process aside.
QList<RunningProgram> runningProgramsOf(const QStringList& files);

/// How a removal names them to its handler, with the message type kRmFilesInUse: "0: <count> "
/// followed by "1: <program> 2: <pid> " for each.
QString filesInUseText(const QList<RunningProgram>& programs);

/// Asks each to end, as the desktop does when the user logs out, and ends those that are still
/// there after `grace`. True when none of them runs any longer.
bool endPrograms(const QList<RunningProgram>& programs, std::chrono::milliseconds grace);

class Session;

/// The programs among `files` that still run are asked to end before the files are removed or
/// replaced: the handler hears of them first (kRmFilesInUse) and may cancel, which gives
/// kUserExit; without a handler, or when it leaves the choice to the layer, they are ended.
/// kInstallFailure when one does not end.
std::uint32_t endRunningPrograms(const QStringList& files, Session& session);

} // namespace platform::msi
