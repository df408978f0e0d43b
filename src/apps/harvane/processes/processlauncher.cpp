#include "harvane/processes/processlauncher.h"

#include "harvane/base/log.h"
#include "platform/resolver.h"

#include <QFileInfo>
#include <QProcess>

namespace harvane {

namespace {

constexpr int kWaitStep = 200;

/// What the program has printed by now, line by line, into the launcher's log, where the terminal
/// that started the launcher would show it.
void logOutput(QProcess& process, const QString& name)
{
    while (process.canReadLine()) {
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        if (!line.isEmpty())
            QellLog::write(name + u": "_qs + line);
    }
}

void logRestOfOutput(QProcess& process, const QString& name)
{
    logOutput(process, name);
    const QString rest = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (!rest.isEmpty())
        QellLog::write(name + u": "_qs + rest);
}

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
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, m_arguments);
    if (!process.waitForStarted(-1)) {
        emit Sig_processTerminated(m_number, kNotStarted);
        return;
    }
    const QString name = QFileInfo(path).fileName();
    while (!process.waitForFinished(kWaitStep)) {
        logOutput(process, name);
        if (m_stop) {
            // No one waits for the end any more. The program ends by itself once its pipe is
            // gone, and is never killed: the process object lives until then.
            process.waitForFinished(-1);
            logRestOfOutput(process, name);
            return;
        }
    }
    logRestOfOutput(process, name);
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    emit Sig_processTerminated(m_number, crashed ? kCrashed : process.exitCode());
}

} // namespace harvane
