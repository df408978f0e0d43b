#include "support/removalatend.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {
namespace {

/// What the remover reads when the folder is gone already.
constexpr char kRemoved[] = "removed\n";

/// Waits for the word or the end of its standard input; without the word it opens the folder to
/// its owner again, since a test may end before it gives a folder its permissions back, and
/// removes it. Neither follows links: what they point at is not the test's.
constexpr char kRemoverScript[] = R"(IFS= read -r word
[ "$word" = removed ] && exit 0
chmod -R u+rwx -- "$1"
rm -rf -- "$1")";

/// Runs in the forked child: only calls that are safe after a fork, until the shell runs.
[[noreturn]] void becomeRemover(int waitingEnd, const char* folder)
{
    ::setsid();
    if (::fork() != 0)
        ::_exit(0);

    // The grandchild: its parent has ended, so it is no longer in this process's tree. Its end
    // is kept open for the shell, even where it is the standard input already.
    if (waitingEnd == STDIN_FILENO)
        ::fcntl(STDIN_FILENO, F_SETFD, 0);
    else
        ::dup2(waitingEnd, STDIN_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    ::execl("/bin/sh", "sh", "-c", kRemoverScript, "sh", folder, static_cast<char*>(nullptr));
    ::_exit(127);
}

} // namespace

RemovalAtEnd::RemovalAtEnd(const QString& folder)
    : m_folder(folder)
{
    // Both ends close when a program starts, so no program that this process starts holds the
    // remover back. A socket, not a pipe: a remover that has gone must not end this process with
    // a signal when it is told the word.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        qFatal("No socket for the removal of %s", qPrintable(folder));

    const QByteArray path = QFile::encodeName(folder);
    const pid_t child = ::fork();
    if (child == 0)
        becomeRemover(ends[0], path.constData());

    ::close(ends[0]);
    if (child < 0 || ::waitpid(child, nullptr, 0) != child)
        qFatal("No process to remove %s", qPrintable(folder));
    m_remover = ends[1];
}

RemovalAtEnd::~RemovalAtEnd()
{
    if (!QFileInfo::exists(m_folder)) {
        const ssize_t written = ::send(m_remover, kRemoved, sizeof kRemoved - 1, MSG_NOSIGNAL);
        static_cast<void>(written);
    }
    ::close(m_remover);
}

} // namespace support
