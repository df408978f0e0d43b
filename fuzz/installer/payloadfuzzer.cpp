/*
 * Builds a program file that ends in the marker and the input, opens it as a payload, reads one
 * entry into memory and unpacks everything. It then traps if the temporary folder holds a name
 * other than the program and the unpack folder.
 */
#include "installer/payload/installerpayload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace installer;

/// Any bytes after the marker as the installer's archive: read, and unpacked into a folder, out of
/// which nothing may lead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("setup"));
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write("program" + payloadMarker());
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    CInstallerPayload payload(program);
    if (payload.Open() != kPayloadDone)
        return 0;
    QByteArray bytes;
    payload.ReadToMemory(QStringLiteral("Installer\\Configuration.icf"), bytes);
    const QString unpacked = folder.filePath(QStringLiteral("unpacked"));
    payload.SetUnpackFolder(unpacked);
    payload.UnpackAll();
    // The iterator doesn't descend, so it lists just the folder's own entries. An archive path
    // that climbs one level out of "unpacked" would show up here.
    for (QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
         it.hasNext();) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name != QLatin1String("setup") && name != QLatin1String("unpacked"))
            __builtin_trap();
    }
    return 0;
}
