/*
 * Opens the package at FUZZ_PACKAGE with the input as its only transform; the result and the
 * refusal are dropped, so the run looks only for crashes and sanitizer reports.
 */
#include "platform/msi/packagedatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace platform::msi;

/// Any bytes as a transform of a sound package.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("transform.mst")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing flushes the buffered bytes before the file is opened by name.
    file.close();
    QString refusal;
    PackageDatabase::open(QStringLiteral(FUZZ_PACKAGE), {file.fileName()}, &refusal);
    return 0;
}
