/*
 * Runs a private copy of the program as real processes: m_process holds the first instance, and
 * run() starts further ones from the same path beside it.
 */
#include "palisade/palisadeprogram.h"

#include "platform/resolver.h"
#include "support/wait.h"
#include "support/workspace/workspace.h"
#include "support/xwindows.h"

#include <QFile>

PalisadeProgram::PalisadeProgram(const QStringList& plugins)
    : m_path(support::makeWorkspaceFolder(plugins) + "/Palisade")
{
    QFile::copy(platform::findProgram("Palisade"), m_path);
    // Before whatever the test was given, such as instrumented libraries.
    QByteArray libraries = QFile::encodeName(platform::suiteFolder());
    if (const QByteArray given = qgetenv("LD_LIBRARY_PATH"); !given.isEmpty())
        libraries += ':' + given;
    // Set in the test's own environment, which launch() and run() both pass on to the processes
    // they start.
    qputenv("LD_LIBRARY_PATH", libraries);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

PalisadeProgram::~PalisadeProgram()
{
    m_process.kill();
    m_process.waitForFinished();
}

void PalisadeProgram::launch(const QStringList& arguments)
{
    m_process.start(m_path, arguments);
    m_process.waitForStarted();
}

int PalisadeProgram::waitForExit()
{
    const bool ended = support::waitUntil([this] { return !isRunning(); });
    return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool PalisadeProgram::isRunning()
{
    // Lets QProcess take note of an exit without an event loop; state() alone could still report a
    // process that has already ended.
    m_process.waitForFinished(0);
    return m_process.state() != QProcess::NotRunning;
}

int PalisadeProgram::run(const QStringList& arguments) const
{
    return support::run(m_path, arguments).exitCode;
}

QString PalisadeProgram::waitForWindow(const QString& title)
{
    return support::waitForWindow(title);
}
