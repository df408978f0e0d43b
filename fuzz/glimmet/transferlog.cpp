// The transfer log's reader and the play list made from it.

#include "glimmet/files/mediakinds.h"
#include "glimmet/viewers/transferlogreader.h"
#include "glimmet/viewers/viewer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder serves the whole process, and Truncate below makes each input replace the log of
    // the run before.
    static QTemporaryDir folder;
    QFile log(folder.filePath(glimmet::kTransferLogName));
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    log.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing flushes the buffered bytes, which the reader would otherwise miss when it opens the
    // log by its path.
    log.close();
    for (const QString& path : glimmet::previousTransferPaths(folder.path() + u'/'))
        glimmet::CViewer::IsListedFile(glimmet::shownFileName(path));
    return 0;
}
