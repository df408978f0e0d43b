/*
 * Finds the processes that run a product's files by walking /proc, then ends them before the files
 * are touched. The session's handler is asked first and can cancel; otherwise the processes get
 * SIGTERM, and SIGKILL if some outlast the grace period. The list is taken once, so a program
 * started afterwards is not part of it.
 */
#include "platform/msi/runningprograms.h"

#include "platform/msi/results.h"
#include "platform/msi/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace platform::msi {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
/// How long a program has to end once it is asked.
constexpr std::chrono::milliseconds kProgramsGrace(5000);

/// The program of a process, as the kernel names it; a file that has been deleted since the
/// process started carries a mark after its name, which is taken off.
QString programOf(const QString& processFolder)
{
    QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

bool isOwnProcess(const QString& processFolder)
{
    // The kernel gives a process folder to the effective user of the process, hence geteuid and
    // not getuid.
    return QFileInfo(processFolder).ownerId() == ::geteuid();
}

/// A process that has ended but that its parent has not reaped yet runs no longer.
bool isRunning(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    // The name in parentheses may itself hold blanks and parentheses, so the state letter is
    // sought after the last one: in 812 (my) app) Z 1 it is the Z two characters further on.
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) != "Z";
}

bool waitForEnd(const QList<RunningProgram>& programs, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The check comes before the deadline test, so even a limit of zero looks once, and an
        // empty list succeeds at once.
        const bool anyLeft = std::ranges::any_of(
            programs, [](const RunningProgram& program) { return isRunning(program.pid); });
        if (!anyLeft)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void signalAll(const QList<RunningProgram>& programs, int signal)
{
    for (const RunningProgram& program : programs)
        ::kill(program.pid, signal);
}

} // namespace

QList<RunningProgram> runningProgramsOf(const QStringList& files)
{
    // Paths are compared as exact strings with the kernel's resolved ones, so the files must be
    // given as absolute paths without symbolic links.
    const QSet<QString> wanted(files.cbegin(), files.cend());
    QList<RunningProgram> found;
    const QDir processes(QStringLiteral("/proc"));
    for (const QString& name : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const pid_t pid = pid_t(name.toInt(&isNumber));
        // Entries of /proc that are not numbers, such as self or sys, are no process folders.
        if (!isNumber || pid == ::getpid())
            continue;
        const QString folder = processes.filePath(name);
        if (!isOwnProcess(folder))
            continue;
        const QString program = programOf(folder);
        if (wanted.contains(program))
            found.append({pid, program});
    }
    return found;
}

QString filesInUseText(const QList<RunningProgram>& programs)
{
    // One process 812 running /opt/app/tool gives "0: 1 1: tool 2: 812 "; the folder is left out.
    QString text = QStringLiteral("0: %1 ").arg(programs.size());
    for (const RunningProgram& program : programs)
        text += QStringLiteral("1: %1 2: %2 ")
                    .arg(QFileInfo(program.program).fileName())
                    .arg(program.pid);
    return text;
}

bool endPrograms(const QList<RunningProgram>& programs, std::chrono::milliseconds grace)
{
    signalAll(programs, SIGTERM);
    if (waitForEnd(programs, grace))
        return true;
    signalAll(programs, SIGKILL);
    // SIGKILL does not take effect before kill returns, so this waits again. The grace period can
    // thus pass twice, about ten seconds with kProgramsGrace.
    return waitForEnd(programs, grace);
}

std::uint32_t endRunningPrograms(const QStringList& files, Session& session)
{
    const QList<RunningProgram> running = runningProgramsOf(files);
    if (running.isEmpty())
        return kSuccess;
    // Only kCancel stops the removal; any other answer, including the kNoAnswer of a session
    // without a handler, goes on to end the programs.
    if (session.message(kRmFilesInUse, filesInUseText(running)) == kCancel) {
        session.log(QStringLiteral("Cancelled while programs of the product ran"));
        return kUserExit;
    }
    for (const RunningProgram& program : running)
        session.log(QStringLiteral("Ending %1 (%2)").arg(program.program).arg(program.pid));
    if (!endPrograms(running, kProgramsGrace)) {
        session.error(kInstallFailure, QStringLiteral("a program of the product does not end"));
        return kInstallFailure;
    }
    return kSuccess;
}

} // namespace platform::msi
