#include "assetgen/engine/bundle.h"

#include "assetgen/engine/error.h"
#include "assetgen/engine/gifwriter.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace assetgen {
namespace {

/// Writes through a temporary file that replaces `path` only once all of it is on disk. The flush
/// comes before the commit, which on its own may report success for a write that a full disk cut
/// short.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit())
        throw Error("cannot write " + path);
}

/// A picture in the format that its name's suffix tells: GIF, JPEG, or else PNG.
QByteArray encodedImage(const QImage& image, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return gifOf(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool encoded = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
                             ? image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 90)
                             : image.save(&buffer, "PNG");
    if (!encoded)
        throw Error("cannot encode " + path);
    return bytes;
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
        if (!QDir().mkpath(file.path()))
            throw Error("cannot write " + file.filePath());
        writeBytes(file.filePath(), encodedImage(image, file.filePath()));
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
