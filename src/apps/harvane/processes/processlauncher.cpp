#include "harvane/processes/processlauncher.h"

#include "platform/resolver.h"

#include <QProcess>

namespace harvane {

namespace {

constexpr int kWaitStep = 200;

} // namespace

ProcessLauncher::ProcessLauncher(const QString& program, const QStringList& arguments, int number)
    : m_program(program)
    , m_arguments(arguments)
    , m_number(number)
{}

void ProcessLauncher::run()
{
    QProcess process;
    const QString path = platform::findProgram(m_program);
    if (path.isEmpty()) {
        emit Sig_processTerminated(m_number, kNotStarted);
        return;
    }
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, m_arguments);
    if (!process.waitForStarted(-1)) {
        emit Sig_processTerminated(m_number, kNotStarted);
        return;
    }
    while (!process.waitForFinished(kWaitStep)) {
        if (m_stop) {
            // No one waits for the end any more. The program ends by itself once its pipe is
            // gone, and is never killed: the process object lives until then.
            process.waitForFinished(-1);
            return;
        }
    }
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    emit Sig_processTerminated(m_number, crashed ? kCrashed : process.exitCode());
}

} // namespace harvane
