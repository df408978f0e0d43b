/*
 * Turns the viewer's arguments into a list of log paths. The switch is looked for first, and only
 * without it is each argument stripped of quotes and resolved to a path.
 */
#include "quenlolv/viewer/commandline.h"

#include <QDir>
#include <QFileInfo>

namespace quenlolv {

namespace {

const QString kLastSwitch = u"/last"_qs;

bool isLastSwitch(const QString& argument)
{
    return argument.compare(kLastSwitch, Qt::CaseInsensitive) == 0;
}

QString withoutQuotes(QString name)
{
    while (name.startsWith(u'"'))
        name.remove(0, 1);
    while (name.endsWith(u'"'))
        name.chop(1);
    return name;
}

QString resolved(const QString& name, const QString& programFolder)
{
    if (QDir::isAbsolutePath(name))
        return name;
    // Any relative folder is dropped: "logs/a.log" becomes "a.log" in the program's folder.
    return QDir(programFolder).filePath(QFileInfo(name).fileName());
}

} // namespace

QStringList LogFilesFromArguments(const QStringList& arguments, const QStringList& recentFiles,
                                  const QString& programFolder)
{
    // This test sees the raw arguments, so a "/last" anywhere in the list makes the paths beside
    // it irrelevant.
    if (std::any_of(arguments.begin(), arguments.end(), isLastSwitch)) {
        if (recentFiles.isEmpty())
            return {};
        return {recentFiles.front()};
    }
    QStringList files;
    for (const QString& argument : arguments) {
        const QString name = withoutQuotes(argument);
        // An argument made of quotes alone adds nothing.
        if (!name.isEmpty())
            files.append(resolved(name, programFolder));
    }
    return files;
}

} // namespace quenlolv
