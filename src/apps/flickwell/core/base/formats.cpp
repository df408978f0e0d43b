#include "flickwell/core/base/formats.h"

#include <QObject>

namespace flickwell {

QString formatMegabytes(qint64 bytes, int decimals)
{
    return QObject::tr("%1 MB").arg(double(bytes) / kMegabyte, 0, 'f', decimals);
}

QString formatFileSize(qint64 bytes, bool megabytes)
{
    if (megabytes)
        return formatMegabytes(bytes, 0);
    if (bytes < kKilobyte)
        return QObject::tr("%1 B").arg(bytes);
    if (bytes < kMegabyte)
        return QObject::tr("%1 KB").arg(double(bytes) / kKilobyte, 0, 'f', 0);
    return formatMegabytes(bytes, 2);
}

QString formatDuration(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(Qt::TextDate);
}

QString formatDateTime(const QDateTime& when)
{
    const QDate date = when.date();
    const QString time = when.time().toString(u"HH:mm");
    return date == QDate::currentDate() ? time : date.toString(u"dd.MM.yyyy, ") + time;
}

QString literalToolTip(const QString& text)
{
    return text.isEmpty() ? text : "<nobr>" + text.toHtmlEscaped() + "</nobr>";
}

} // namespace flickwell
