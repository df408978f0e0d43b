#include "assetgen/engine/bundle.h"

#include "assetgen/engine/error.h"

#include <QDir>
#include <QSaveFile>

namespace assetgen {
namespace {

void writeText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Error("cannot write " + path);
}

QString qrcEntry(const QString& resourcePath, const QString& file)
{
    return QString("<file alias=\"%1\">%2</file>\n")
        .arg(resourcePath.toHtmlEscaped(), file.toHtmlEscaped());
}

QString escapedForMake(QString path)
{
    return path.replace(" ", "\\ ");
}

} // namespace

void writeBundle(const Bundle& bundle, const QString& folder)
{
    QDir().mkpath(folder);
    QString entries;
    for (const auto& [name, image] : bundle.images.asKeyValueRange()) {
        const QFileInfo file(QDir(folder), name);
        if (!QDir().mkpath(file.path()) || !image.save(file.filePath(), "PNG"))
            throw Error("cannot write " + file.filePath());
        entries += qrcEntry(name, name);
    }
    for (const auto& [name, source] : bundle.files.asKeyValueRange())
        entries += qrcEntry(name, source);
    writeText(folder + "/images.qrc", "<RCC><qresource>\n" + entries + "</qresource></RCC>\n");
}

void writeDepfile(const Bundle& bundle, const QString& path, const QString& target)
{
    QString rule = escapedForMake(target) + ':';
    for (const QString& input : bundle.inputs)
        rule += ' ' + escapedForMake(input);
    writeText(path, rule + '\n');
}

} // namespace assetgen
