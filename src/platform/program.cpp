#include "platform/program.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace platform {
namespace {

constexpr int kPollMilliseconds = 20;
/// Carries the start state from the starter to the started program.
constexpr char kStartStateVariable[] = "KAVREL_START_STATE";
constexpr char kMinimised[] = "minimised";

ProgramRun waitFor(pid_t child, std::chrono::milliseconds timeout)
{
    for (std::chrono::milliseconds waited{0};;
         waited += std::chrono::milliseconds(kPollMilliseconds)) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return {ProgramRun::Ended, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
        if (ended < 0)
            return {ProgramRun::WaitFailed};
        if (timeout.count() >= 0 && waited >= timeout)
            return {ProgramRun::StillRunning};
        QThread::msleep(kPollMilliseconds);
    }
}

} // namespace

ProgramRun runProgram(const QStringList& arguments, std::chrono::milliseconds timeout)
{
    if (arguments.isEmpty())
        return {};

    std::vector<QByteArray> words;
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    return waitFor(child, timeout);
}

bool startProgram(const QStringList& arguments, StartState state)
{
    if (arguments.isEmpty())
        return false;
    QProcess process;
    process.setProgram(arguments.first());
    process.setArguments(arguments.mid(1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kStartStateVariable));
    if (state == StartState::Minimised)
        environment.insert(QString::fromLatin1(kStartStateVariable),
                           QString::fromLatin1(kMinimised));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

StartState startState()
{
    static const StartState given = [] {
        const QByteArray value = qgetenv(kStartStateVariable);
        qunsetenv(kStartStateVariable);
        return value == kMinimised ? StartState::Minimised : StartState::Normal;
    }();
    return given;
}

} // namespace platform
