/*
 * Joins a remedy and a file's place into lines and later picks the remedy out again; the
 * absolute-path test alone tells them apart, so such a line within a remedy is dropped too.
 */
#include "syncmodel/text/failuredetail.h"

#include <QDir>
#include <QStringList>

namespace syncmodel {

QString failureDetail(const QString& remedy, const QString& place)
{
    QStringList lines;
    if (!remedy.isEmpty())
        lines << remedy;
    if (QDir::isAbsolutePath(place))
        lines << place;
    return lines.join(u'\n');
}

QString remedyOfDetail(const QString& detail)
{
    QStringList remedy;
    for (const QString& line : detail.split(u'\n', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(line.trimmed()))
            remedy << line.trimmed();
    }
    return remedy.join(u'\n');
}

} // namespace syncmodel
