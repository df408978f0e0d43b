#include "uninstall/common/responsefile.h"

#include "platform/codepage.h"
#include "platform/folders.h"

#include <QDir>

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

std::unique_ptr<QTemporaryFile> createResponseFile(const QString& stem)
{
    const QDir folder(platform::knownFolder(platform::Folder::Temporary));
    auto file =
        std::make_unique<QTemporaryFile>(folder.filePath(stem + QStringLiteral("-XXXXXX.iss")));
    if (!file->open())
        return nullptr;
    return file;
}

bool writeResponseFile(QFile& file, const QStringList& lines, const QByteArray& charset)
{
    const auto bytes = platform::encodeText(QString(lines.join('\n') + '\n'), charset);
    return bytes && file.write(*bytes) == bytes->size() && file.flush();
}

} // namespace uninstall
