#include "assetgen/engine/bundle.h"

#include "assetgen/engine/error.h"
#include "assetgen/engine/gifwriter.h"

#include <QDir>
#include <QSaveFile>

namespace assetgen {
namespace {

/// A picture in the format that its name's suffix tells: GIF, JPEG, or else PNG.
bool writeImage(const QImage& image, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif")) {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(gifOf(image)) >= 0 && file.commit();
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return image.convertToFormat(QImage::Format_RGB32).save(path, "JPEG", 90);
    return image.save(path, "PNG");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw Error("cannot write " + path);
}

void writeText(const QString& path, const QString& text)
{
    writeBytes(path, text.toUtf8());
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
        if (!QDir().mkpath(file.path()) || !writeImage(image, file.filePath()))
            throw Error("cannot write " + file.filePath());
        entries += qrcEntry(name, name);
    }
    for (const auto& [name, table] : bundle.colourTables.asKeyValueRange()) {
        const QFileInfo file(QDir(folder), name);
        if (!QDir().mkpath(file.path()))
            throw Error("cannot write " + file.filePath());
        writeBytes(file.filePath(), table);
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
