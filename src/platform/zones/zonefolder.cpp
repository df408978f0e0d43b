#include "platform/zones/zonefolder.h"

#include <QFileInfo>

namespace platform {
namespace {

/// A zone file links to others through at most this many steps before it reaches the folder.
constexpr int kMostLinks = 40;

} // namespace

QString zoneNameOfFile(const QString& zoneFile)
{
    const QString folder = QString::fromLatin1(kZoneFolder);
    const QString target = QFileInfo(zoneFile).canonicalFilePath();
    QString path = zoneFile;
    for (int step = 0; step < kMostLinks; ++step) {
        path = QFileInfo(path).symLinkTarget();
        if (path.isEmpty())
            return {};
        const qsizetype start = path.indexOf(u"/zoneinfo/");
        if (start >= 0) {
            const QString name = path.mid(start + qsizetype(sizeof("/zoneinfo/")) - 1);
            // The name is only right when it leads to the same file from the zone folder.
            return QFileInfo(folder + name).canonicalFilePath() == target ? name : QString();
        }
    }
    return {};
}

} // namespace platform
