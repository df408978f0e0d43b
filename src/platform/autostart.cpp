#include "platform/autostart.h"

#include "platform/atomicfile.h"
#include "platform/desktopentry.h"
#include "platform/filenames.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace platform {
namespace {

constexpr QLatin1String kEntryGroup("[Desktop Entry]");

QString entryPath(const QString& name)
{
    return knownFolder(Folder::DesktopConfig) + QStringLiteral("/autostart/") + safeFileName(name)
           + QStringLiteral(".desktop");
}

/// The values that keep an entry from starting its program: the desktop's own "off" switch and
/// the standard one, which also hides an entry of the system's.
bool isSwitchedOff(const QByteArray& line)
{
    const QByteArray setting = line.trimmed().replace(' ', QByteArray());
    return setting == "Hidden=true" || setting == "X-GNOME-Autostart-enabled=false";
}

bool entryStarts(const QByteArray& content)
{
    bool inEntryGroup = false;
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            inEntryGroup = trimmed == kEntryGroup.latin1();
        else if (inEntryGroup && isSwitchedOff(trimmed))
            return false;
    }
    return true;
}

/// An entry of a program named by its path is passed over once the program is gone, as when
/// the suite has been removed.
QByteArray entryOf(const QString& name, const QStringList& command)
{
    QStringList words;
    std::ranges::transform(command, std::back_inserter(words), desktopExecWord);
    QString text = kEntryGroup
                   + QStringLiteral("\nType=Application\nName=%1\nExec=%2\n")
                         .arg(name.simplified(), words.join(u' '));
    if (!command.isEmpty() && QDir::isAbsolutePath(command.front()))
        text += QStringLiteral("TryExec=%1\n")
                    .arg(QString(command.front()).replace(u'\\', QStringLiteral("\\\\")));
    return text.toUtf8();
}

/// The program of an entry that names it by its path, from its TryExec line; empty otherwise.
QString programOf(const QByteArray& content)
{
    bool inEntryGroup = false;
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            inEntryGroup = trimmed == kEntryGroup.latin1();
        else if (inEntryGroup && trimmed.startsWith("TryExec="))
            return QString::fromUtf8(trimmed.mid(8))
                .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return {};
}

/// A word of a shell command, in single quotes, so that the shell expands nothing in it.
QString shellWord(QString word)
{
    return u'\'' + word.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString shellCommand(const QStringList& command)
{
    QStringList words;
    std::ranges::transform(command, std::back_inserter(words), shellWord);
    return words.join(u' ');
}

/// The shell's script of a run-once entry: the entry goes first, so that a command that fails or
/// never ends does not run again at the log-in after.
QString runOnceScript(const QString& entry, const QList<QStringList>& commands)
{
    QStringList steps = {
        shellCommand({QStringLiteral("rm"), QStringLiteral("-f"), QStringLiteral("--"), entry})};
    std::ranges::transform(commands, std::back_inserter(steps), shellCommand);
    steps.last().prepend(QStringLiteral("exec "));
    return steps.join(QStringLiteral("; "));
}

} // namespace

bool startsAtLogin(const QString& name)
{
    QFile entry(entryPath(name));
    return entry.open(QIODevice::ReadOnly) && entryStarts(entry.readAll());
}

bool setStartAtLogin(const QString& name, bool start, const QStringList& command)
{
    const QString path = entryPath(name);
    if (!start)
        return !QFile::exists(path) || QFile::remove(path);
    return !command.isEmpty() && replaceFile(path, entryOf(name, command));
}

bool startOnceAtNextLogin(const QString& name, const QList<QStringList>& commands)
{
    if (commands.isEmpty() || std::ranges::any_of(commands, &QStringList::isEmpty))
        return false;
    const QString path = entryPath(name);
    const QStringList shell = {QStringLiteral("sh"), QStringLiteral("-c"),
                               runOnceScript(path, commands)};
    return replaceFile(path, entryOf(name, shell));
}

bool forgetEntriesOf(const QStringList& programs)
{
    const QSet<QString> gone(programs.cbegin(), programs.cend());
    const QDir folder(knownFolder(Folder::DesktopConfig) + QStringLiteral("/autostart"));
    bool removed = true;
    for (const QString& name : folder.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
        QFile entry(folder.filePath(name));
        if (!entry.open(QIODevice::ReadOnly))
            continue;
        const QString program = programOf(entry.readAll());
        entry.close();
        if (gone.contains(program) && !QFileInfo(program).isFile())
            removed &= entry.remove();
    }
    return removed;
}

} // namespace platform
