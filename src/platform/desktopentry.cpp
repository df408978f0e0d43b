/*
 * Builds the bytes of small desktop files. applicationEntry() quotes each word of a command and
 * linkEntry() encodes an address; both hand the finished value to entryOf(), which writes it as it
 * stands and escapes only the name and the icon.
 */
#include "platform/desktopentry.h"

#include <QRegularExpression>

namespace platform {

QString desktopExecWord(QString word)
{
    static const QRegularExpression special(R"((["`$\\]))");
    // The word a$b becomes a\$b here and a\\$b once backslashes are doubled below; a newline is
    // replaced after that doubling, so its own backslash stays single.
    word.replace(special, R"(\\1)");
    return '"' + word.replace('\\', R"(\\)").replace('\n', R"(\n)").replace('%', "%%") + '"';
}

namespace {

/// A value of a desktop file: one line, with its backslashes kept.
QString entryValue(const QString& text)
{
    return QString(text).replace('\\', R"(\\)").replace('\n', ' ').replace('\r', ' ');
}

QByteArray entryOf(const QString& type, const QString& name, const QString& key,
                   const QString& value, const QString& icon)
{
    // One arg() call fills all places in a single pass, so a %1 inside a name stays text.
    QString text = QStringLiteral("[Desktop Entry]\nType=%1\nName=%2\n%3=%4\n")
                       .arg(type, entryValue(name.simplified()), key, value);
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(entryValue(icon));
    return text.toUtf8();
}

} // namespace

QByteArray applicationEntry(const QString& name, const QStringList& command, const QString& icon)
{
    QStringList words;
    for (const QString& word : command)
        words.append(desktopExecWord(word));
    return entryOf(QStringLiteral("Application"), name, QStringLiteral("Exec"), words.join(' '),
                   icon);
}

QByteArray linkEntry(const QString& name, const QUrl& address, const QString& icon)
{
    return entryOf(QStringLiteral("Link"), name, QStringLiteral("URL"),
                   entryValue(address.toString(QUrl::FullyEncoded)), icon);
}

} // namespace platform
