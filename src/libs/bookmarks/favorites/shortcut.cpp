#include "bookmarks/favorites/shortcut.h"

#include "bookmarks/text/initext.h"

#include "platform/atomicfile.h"

#include <QUrl>

namespace bookmarks {

QString ReadShortcutUrl(const QString& path)
{
    return IniFileValue(path, u"InternetShortcut"_qs, u"URL"_qs).value_or(QString());
}

QString WithDefaultProtocol(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (QUrl(trimmed).scheme().size() > 1)
        return trimmed;
    const QUrl guessed = QUrl::fromUserInput(trimmed);
    return guessed.isValid() ? guessed.toString() : trimmed;
}

QByteArray ShortcutText(const QString& url)
{
    QString value = url;
    value.remove(u'\r').remove(u'\n');
    return QByteArray("[InternetShortcut]\r\nURL=") + value.toUtf8() + "\r\n";
}

bool WriteShortcut(const QString& path, const QString& url)
{
    return platform::replaceFile(path, ShortcutText(WithDefaultProtocol(url)));
}

} // namespace bookmarks
