#include "almery/model/calendarlog.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <memory>

namespace almery {

namespace {

QMutex logLock;
std::unique_ptr<QFile> logFile;

} // namespace

void openCalendarLog(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    file->remove();
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QMutexLocker lock(&logLock);
    logFile = std::move(file);
}

void closeCalendarLog()
{
    const QMutexLocker lock(&logLock);
    logFile.reset();
}

void writeCalendarLog(const QString& text)
{
    const QString line = QDateTime::currentDateTime().toString(u"dd/MM/yyyy-hh:mm:ss AP")
                         + QStringLiteral(" Thread_id: ")
                         + QString::number(quintptr(QThread::currentThreadId())) + u'\t' + text
                         + u'\n';
    const QMutexLocker lock(&logLock);
    if (!logFile)
        return;
    logFile->write(line.toUtf8());
    logFile->flush();
}

} // namespace almery
