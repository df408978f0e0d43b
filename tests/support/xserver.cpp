#include "support/xserver.h"

#include "support/surroundings.h"
#include "support/wait.h"

#include <QFile>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {
namespace {

/// Starts a silent program that ends with this process, even when that crashes.
pid_t spawn(QByteArrayList words)
{
    std::vector<char*> arguments;
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::execvp(arguments.front(), arguments.data());
        ::_exit(127);
    }
    return child;
}

void stop(pid_t process, int signal)
{
    ::kill(process, signal);
    ::waitpid(process, nullptr, 0);
}

const XServer* g_current = nullptr;

} // namespace

XServer::XServer()
{
    startServer();
    settleKeyboard();
    startWindowManager();
    g_current = this;
}

XServer::~XServer()
{
    g_current = nullptr;
    resumeWindowManager();
    stop(m_windowManager, SIGKILL);
    stop(m_server, SIGTERM);
}

const XServer* XServer::current()
{
    return g_current;
}

void XServer::pauseWindowManager() const
{
    ::kill(m_windowManager, SIGSTOP);
}

void XServer::resumeWindowManager() const
{
    ::kill(m_windowManager, SIGCONT);
}

void XServer::useForThisProcess() const
{
    qputenv("DISPLAY", m_display);
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void XServer::startServer()
{
    // The server picks a free display, and writes its number to the pipe when it takes clients.
    int ends[2];
    if (::pipe(ends) != 0)
        qFatal("No pipe for Xvfb");
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(ends[1]), "-screen", "0",
                      "1600x1000x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"});
    ::close(ends[1]);

    QByteArray number;
    for (char next = 0; ::read(ends[0], &next, 1) == 1 && next != '\n';)
        number += next;
    ::close(ends[0]);

    if (number.isEmpty())
        qFatal("Xvfb did not start");
    m_display = ':' + number;
}

void XServer::settleKeyboard() const
{
    // On a new server the first key that xdotool presses tells every client that the keyboard
    // mapping changed. A window manager then releases its key bindings and takes them anew, and a
    // key such as alt+F4 that comes in between reaches the window instead. Pressed here, before
    // any client runs, that first key changes nothing.
    const pid_t press = spawn({"env", "DISPLAY=" + m_display, "xdotool", "key", "shift"});
    int status = 0;
    if (::waitpid(press, &status, 0) != press || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("xdotool pressed no key on Xvfb");
}

void XServer::startWindowManager()
{
    const QString ready = scratchPath(QStringLiteral("openbox") + QLatin1String(m_display));
    m_windowManager = spawn({"env", "DISPLAY=" + m_display, "openbox", "--sm-disable", "--startup",
                             "touch '" + QFile::encodeName(ready) + '\''});
    if (!waitUntil([&] { return QFile::remove(ready); }))
        qFatal("openbox did not start");
}

} // namespace support
