#include "platform/msi/cabinet.h"
#include "platform/msi/packagedatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace platform::msi;

/// Any bytes as a package file, and as a cabinet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readCabinet(bytes, [](const QString&, const QByteArray&) { return true; });

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("package.msi")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(bytes);
    file.close();
    if (const std::unique_ptr<PackageDatabase> package = PackageDatabase::open(file.fileName())) {
        for (const MediaRow& media : package->media)
            package->stream(media.cabinet.mid(1));
    }
    return 0;
}
