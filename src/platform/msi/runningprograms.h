#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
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

} // namespace platform::msi
