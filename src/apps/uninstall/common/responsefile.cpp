#include "uninstall/common/responsefile.h"

#include "platform/codepage.h"

#include <QFile>

namespace uninstall {

QStringList responseLines(const QString& productCode, const std::vector<Dialog>& dialogs)
{
    const auto entry = [&](std::size_t index) {
        return QStringLiteral("Dlg%1=%2-%3").arg(index).arg(productCode, dialogs[index].name);
    };
    QStringList lines{'[' + productCode + "-DlgOrder]"};
    for (std::size_t index = 0; index < dialogs.size(); ++index) {
        lines.append(entry(index));
        if (index == 0)
            lines.append(QStringLiteral("Count=%1").arg(dialogs.size()));
    }
    for (const Dialog& dialog : dialogs) {
        lines.append('[' + productCode + '-' + dialog.name + ']');
        lines += dialog.answers;
    }
    return lines;
}

bool writeResponseFile(const QString& path, const QStringList& lines, const QByteArray& charset)
{
    const auto bytes = platform::encodeText(QString(lines.join('\n') + '\n'), charset);
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(*bytes) == bytes->size() && file.flush();
}

} // namespace uninstall
