#include "platform/autostart.h"

#include "platform/atomicfile.h"
#include "platform/desktopentry.h"
#include "platform/filenames.h"
#include "platform/folders.h"

#include <QFile>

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

QByteArray entryOf(const QString& name, const QStringList& command)
{
    QStringList words;
    std::ranges::transform(command, std::back_inserter(words), desktopExecWord);
    const QString text = kEntryGroup
                         + QStringLiteral("\nType=Application\nName=%1\nExec=%2\n")
                               .arg(name.simplified(), words.join(u' '));
    return text.toUtf8();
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

} // namespace platform
