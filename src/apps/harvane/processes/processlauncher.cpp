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
            // The program ends by itself once its pipe is gone; it is never killed.
            process.waitForFinished(0);
            return;
        }
    }
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    emit Sig_processTerminated(m_number, crashed ? kCrashed : process.exitCode());
}

} // namespace harvane
