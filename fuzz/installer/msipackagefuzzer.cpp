#include "platform/msi/cabinet.h"
#include "platform/msi/packagedatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace platform::msi;

// The package library loses a string it has converted when a damaged package stops its opening
// halfway, and hands the caller nothing that holds it. Its stack is seen whole only when the
// sanitizer unwinds without frame pointers, which the system's libraries lack.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmsi_database_new\n";
}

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
