#include "flickwell/core/base/product.h"

#include "platform/folders.h"

#include <QDir>

namespace flickwell {

platform::Settings productSettings()
{
    return platform::Settings(u"Kavrel"_qs, u"Kavrel Flickwell"_qs);
}

QString productVideoFolder()
{
    const QString folder = platform::knownFolder(platform::Folder::Videos) + "/Kavrel Flickwell";
    QDir().mkpath(folder);
    return folder;
}

const QStringList& videoSuffixes()
{
    static const QStringList suffixes{"avi", "mpg", "mov", "mp4", "wmv", "3gp", "mpeg", "qt"};
    return suffixes;
}

QString videoNamePatterns()
{
    QStringList patterns;
    for (const QString& suffix : videoSuffixes())
        patterns.append("*." + suffix);
    return patterns.join(',');
}

bool hasVideoSuffix(QStringView path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= 0 && videoSuffixes().contains(path.mid(dot + 1), Qt::CaseInsensitive);
}

} // namespace flickwell
