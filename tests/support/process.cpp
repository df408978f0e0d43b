#include "support/process.h"

#include "platform/resolver.h"
#include "support/fakedclock.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#if defined(__SANITIZE_THREAD__)
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>
#endif

namespace support {
namespace {

constexpr int kLongestRunMs = 300'000;
constexpr int kLongestAnswerMs = 60'000;
/// How often a faked clock is asked for where faketime finds its name taken, and what it says then.
constexpr int kFakedClockAttempts = 5;
constexpr char kFakedClockTaken[] = "faketime: sem_open: File exists";

QString programPath(const QString& program)
{
    const QString ours = platform::findProgram(program);
    return ours.isEmpty() ? program : ours;
}

QString killedBy(int signal)
{
    return u"killed by signal %1 (%2)"_qs.arg(signal).arg(
        QString::fromLocal8Bit(strsignal(signal)));
}

#if defined(__SANITIZE_THREAD__)

/// QProcess makes its child share the test's memory until the program runs, which
/// ThreadSanitizer cannot follow: it takes what the child does for the test's own doing, and then
/// no longer sees the test's locks. A plain fork it follows, so these builds start programs that
/// way.
class ForkedProgram
{
public:
    ForkedProgram(const QString& program, const QStringList& arguments)
    {
        m_words.push_back(QFile::encodeName(programPath(program)));
        for (const QString& argument : arguments)
            m_words.push_back(argument.toLocal8Bit());
        for (QByteArray& word : m_words)
            m_argv.push_back(word.data());
        m_argv.push_back(nullptr);
    }

    /// Starts the program with the given streams in place of its standard ones; -1 keeps the
    /// test's own. Answers the child's id, or -1.
    pid_t start(const std::array<int, 3>& streams)
    {
        const pid_t child = fork();
        if (child == 0) {
            // Only calls that are safe after a fork, until the program runs.
            for (int stream = 0; stream < 3; ++stream) {
                if (streams[stream] >= 0)
                    dup2(streams[stream], stream);
            }
            execvp(m_argv[0], m_argv.data());
            _exit(127);
        }
        return child;
    }

private:
    std::vector<QByteArray> m_words;
    std::vector<char*> m_argv;
};

/// Repeats a call that a signal cut short: QProcess's handler of ended children is installed
/// without restarting what it interrupts.
template<typename Call>
auto retriedOnSignal(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

/// How the child ended when it did not exit by itself; empty when it did, and then `exitCode`
/// holds its code.
QString waitForEnd(pid_t child, int* exitCode)
{
    int status = 0;
    if (child < 0)
        return u"did not start"_qs;
    if (retriedOnSignal([&] { return waitpid(child, &status, 0); }) != child)
        return u"cannot be waited for: "_qs + QString::fromLocal8Bit(strerror(errno));
    if (WIFSIGNALED(status))
        return killedBy(WTERMSIG(status));
    if (!WIFEXITED(status))
        return u"ended with status %1"_qs.arg(status);
    *exitCode = WEXITSTATUS(status);
    return {};
}

/// -1 when the child did not end by itself.
int waitForExit(pid_t child)
{
    int exitCode = -1;
    waitForEnd(child, &exitCode);
    return exitCode;
}

Finished runForked(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QTemporaryFile in, out, errors;
    if (!in.open() || !out.open() || !errors.open() || in.write(input) != input.size()
        || !in.flush()) {
        Finished unstarted;
        unstarted.ending = u"did not start: its streams cannot be made"_qs;
        return unstarted;
    }

    const QByteArray paths[] = {QFile::encodeName(in.fileName()), QFile::encodeName(out.fileName()),
                                QFile::encodeName(errors.fileName())};
    const std::array streams{open(paths[0].constData(), O_RDONLY | O_CLOEXEC),
                             open(paths[1].constData(), O_WRONLY | O_TRUNC | O_CLOEXEC),
                             open(paths[2].constData(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    const pid_t child = ForkedProgram(program, arguments).start(streams);
    for (const int stream : streams)
        close(stream);

    int exitCode = -1;
    QString ending = waitForEnd(child, &exitCode);
    return {exitCode, out.readAll(), errors.readAll(), std::move(ending)};
}

#else

/// How the process ended when it did not exit by itself; empty when it did.
QString endingOf(const QProcess& process, bool endedInTime)
{
    if (process.error() == QProcess::FailedToStart)
        return u"did not start: "_qs + process.errorString();
    if (!endedInTime)
        return u"did not end within %1 s and was killed"_qs.arg(kLongestRunMs / 1000);
    if (process.exitStatus() == QProcess::CrashExit)
        return killedBy(process.exitCode());
    return {};
}

#endif

} // namespace

Finished run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
#if defined(__SANITIZE_THREAD__)
    return runForked(program, arguments, input);
#else
    QProcess process;
    process.start(programPath(program), arguments);
    process.write(input);
    process.closeWriteChannel();

    QString ending = endingOf(process, process.waitForFinished(kLongestRunMs));
    return {ending.isEmpty() ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError(), std::move(ending)};
#endif
}

Finished runOnTheClockAt(const QString& time, const QString& program, const QStringList& arguments)
{
    const QStringList withoutTheTestsClock{u"-u"_qs,       u"LD_PRELOAD"_qs, u"-u"_qs,
                                           u"FAKETIME"_qs, u"-u"_qs,         u"FAKETIME_SHARED"_qs};
    const QStringList command =
        withoutTheTestsClock + QStringList{u"faketime"_qs, time, programPath(program)} + arguments;
    removeClocksLeftBehind();
    // faketime names the clock that it shares with what it runs by its own process id, and
    // refuses to start where a clock of that name was left behind, as a program that had the
    // faked clock preloaded without faketime leaves one: another try has another id.
    Finished finished;
    for (int attempt = 0; attempt < kFakedClockAttempts; ++attempt) {
        finished = run(u"env"_qs, command);
        if (!finished.errors.startsWith(kFakedClockTaken))
            break;
    }
    return finished;
}

std::string describeEnding(const Finished& finished)
{
    if (!finished.ending.isEmpty())
        return finished.ending.toStdString();
    return "exit code " + std::to_string(finished.exitCode);
}

void preloadKillPoint(QProcessEnvironment& environment)
{
    const QString killPoint = QCoreApplication::applicationDirPath() + u"/libkillpoint.so"_qs;
    const QString others = environment.value(u"LD_PRELOAD"_qs);
    environment.insert(u"LD_PRELOAD"_qs, others.isEmpty() ? killPoint : killPoint + u':' + others);
}

bool runKilledAtChange(const QString& path, const QStringList& arguments, const QString& folder,
                       int nth)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    preloadKillPoint(environment);
    environment.insert("KAVREL_KILL_PLACES", "0 " + QDir(folder).absolutePath() + '/');
    environment.insert("KAVREL_KILL_AT", "0 " + QString::number(nth));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    const bool ended = process.waitForFinished(kLongestRunMs);
    return ended && process.exitStatus() == QProcess::CrashExit;
}

Finished runPython(const QString& script, const QStringList& arguments)
{
    return run(QStringLiteral(SUITE_PYTHON), QStringList{"-c", script} + arguments);
}

QString readWithPython(const QString& script, const QStringList& arguments)
{
    const Finished finished = runPython(script, arguments);
    EXPECT_EQ(finished.exitCode, 0)
        << describeEnding(finished) << ": " << finished.errors.constData();
    return QString::fromUtf8(finished.output);
}

QStringList runningCommandsOf(const QString& program)
{
    const Finished found =
        run(QStringLiteral("pgrep"), {"-a", "-f", u'^' + platform::findProgram(program)});
    const QByteArray ownRoot = "KAVREL_ROOT=" + QFile::encodeName(root());
    QStringList commands;
    for (const QByteArray& line : found.output.split('\n')) {
        const QByteArray pid = line.left(line.indexOf(' '));
        QFile environment("/proc/" + QString::fromLatin1(pid) + "/environ");
        if (!pid.isEmpty() && environment.open(QIODevice::ReadOnly)
            && environment.readAll().split('\0').contains(ownRoot))
            commands.append(QString::fromUtf8(line));
    }
    return commands;
}

qsizetype ownThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

#if defined(__SANITIZE_THREAD__)

/// Speaks to the program through a socket, which, unlike a pipe, raises no signal when the
/// program has ended before it is written to.
class Conversation::Channel
{
public:
    Channel(const QString& program, const QStringList& arguments)
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        m_socket = ends[0];
        m_child = ForkedProgram(program, arguments).start({ends[1], ends[1], -1});
        close(ends[1]);
    }

    ~Channel()
    {
        if (m_socket >= 0)
            close(m_socket);
    }

    QByteArray ask(const QByteArray& line)
    {
        const QByteArray sent = line + '\n';
        if (send(m_socket, sent.constData(), sent.size(), MSG_NOSIGNAL) != sent.size())
            return {};
        qsizetype end;
        while ((end = m_received.indexOf('\n')) < 0) {
            if (!receive())
                return {};
        }
        const QByteArray answer = m_received.left(end);
        m_received.remove(0, end + 1);
        return answer;
    }

    int finish()
    {
        shutdown(m_socket, SHUT_WR);
        return waitForExit(std::exchange(m_child, -1));
    }

private:
    bool receive()
    {
        pollfd readable{m_socket, POLLIN, 0};
        if (retriedOnSignal([&] { return poll(&readable, 1, kLongestAnswerMs); }) != 1)
            return false;
        char buffer[4096];
        const ssize_t count =
            retriedOnSignal([&] { return read(m_socket, buffer, sizeof buffer); });
        if (count <= 0)
            return false;
        m_received.append(buffer, count);
        return true;
    }

    int m_socket = -1;
    pid_t m_child = -1;
    QByteArray m_received;
};

#else

class Conversation::Channel
{
public:
    Channel(const QString& program, const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(programPath(program), arguments);
    }

    QByteArray ask(const QByteArray& line)
    {
        m_process.write(line + '\n');
        while (!m_process.canReadLine() && m_process.waitForReadyRead(kLongestAnswerMs)) {
        }
        QByteArray answer = m_process.readLine();
        if (answer.endsWith('\n'))
            answer.chop(1);
        return answer;
    }

    int finish()
    {
        m_process.closeWriteChannel();
        const bool ended = m_process.waitForFinished(kLongestRunMs)
                           && m_process.exitStatus() == QProcess::NormalExit;
        return ended ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

#endif

Conversation::Conversation(const QString& program, const QStringList& arguments)
    : m_channel(std::make_unique<Channel>(program, arguments))
{}

Conversation::~Conversation()
{
    finish();
}

QByteArray Conversation::ask(const QByteArray& line)
{
    return m_channel->ask(line);
}

int Conversation::finish()
{
    return m_channel->finish();
}

} // namespace support
