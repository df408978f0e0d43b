#include "bookmarks/text/initext.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>

namespace bookmarks {

std::optional<QString> IniValue(const QByteArray& text, const QString& section, const QString& key)
{
    const QString content = platform::decodeTextFile(text);
    bool inSection = false;
    for (QStringView line : QStringView(content).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QStringView name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            if (inSection)
                return std::nullopt;
            inSection = name.trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed().toString();
    }
    return std::nullopt;
}

std::optional<QString> IniFileValue(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return IniValue(file.readAll(), section, key);
}

QString EntryIgnoringCase(const QString& folder, const QString& name)
{
    const QDir directory(folder);
    if (directory.exists(name))
        return directory.filePath(name);
    const QStringList entries =
        directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return directory.filePath(entry);
    }
    return directory.filePath(name);
}

} // namespace bookmarks
