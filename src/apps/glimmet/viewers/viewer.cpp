/*
 * Holds the start that viewers share: Launch lets PrepareFile set the argument, puts the prefix
 * directly before it and starts the program detached from this process.
 */
#include "glimmet/viewers/viewer.h"

#include "glimmet/files/mediakinds.h"

#include <QProcess>

namespace glimmet {

bool CViewer::IsListedFile(const QString& name)
{
    return hasExtensionIn(name, kImageExtensions) || hasExtensionIn(name, kVideoExtensions);
}

bool CViewer::Launch(const QString& targetFolder, const QString& logFolder)
{
    if (!PrepareFile(targetFolder, logFolder) || m_program.isEmpty())
        return false;
    QStringList arguments;
    if (!m_fileArgument.isEmpty())
        arguments.append(m_argumentPrefix + m_fileArgument);
    return start(m_program, arguments);
}

bool CViewer::PrepareFile(const QString& targetFolder, const QString&)
{
    // By default the viewer is given the target folder itself.
    m_fileArgument = targetFolder;
    return true;
}

QString CViewer::programOfCommand(const QString& command)
{
    QString program = command.trimmed();
    // For "C:\a b\p.exe" "%1", both in quotes, the cut at the last blank leaves the quoted path,
    // and the quotes go below. An argument before the last one would stay.
    if (program.contains(u'%')) {
        const qsizetype blank = program.lastIndexOf(u' ');
        if (blank > 0)
            program.truncate(blank);
        program = program.trimmed();
    }
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    return program;
}

bool CViewer::start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace glimmet
