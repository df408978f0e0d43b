#include "bookmarks/favorites/shortcut.h"

#include "bookmarks/text/initext.h"

#include "platform/atomicfile.h"

#include <QUrl>

namespace bookmarks {

namespace {

const QString kTitleSection = u"Bookmark"_qs;
const QString kTitleKey = u"Title"_qs;

/// One line of INI text that gives the title back whole: the percent sign, control characters
/// and blanks at either end are percent-encoded.
QByteArray encodedTitle(const QString& title)
{
    const QByteArray bytes = title.toUtf8();
    QByteArray encoded;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        const bool atAnEnd = index == 0 || index == bytes.size() - 1;
        if (byte < 0x20 || byte == 0x7F || byte == '%' || (byte == ' ' && atAnEnd))
            encoded += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            encoded += char(byte);
    }
    return encoded;
}

} // namespace

std::optional<QString> ReadShortcutTitle(const QString& path)
{
    const std::optional<QString> value = IniFileValue(path, kTitleSection, kTitleKey);
    if (!value || value->isEmpty())
        return std::nullopt;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value->toUtf8()));
}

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

QByteArray ShortcutText(const QString& url, const QString& title)
{
    QString value = url;
    value.remove(u'\r').remove(u'\n');
    QByteArray text = QByteArray("[InternetShortcut]\r\nURL=") + value.toUtf8() + "\r\n";
    if (!title.isEmpty())
        text += '[' + kTitleSection.toUtf8() + "]\r\n" + kTitleKey.toUtf8() + '='
                + encodedTitle(title) + "\r\n";
    return text;
}

bool WriteShortcut(const QString& path, const QString& url, const QString& title)
{
    return platform::replaceFile(path, ShortcutText(WithDefaultProtocol(url), title));
}

} // namespace bookmarks
