#include "almery/model/calendarlog.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <memory>

namespace almery {

namespace {

struct CalendarLog
{
    QMutex lock;
    std::unique_ptr<QFile> file;
};

// Never destroyed: the plug-in's instance, which closes the log, can outlive the library's own
// static objects when the toolkit deletes it while the process exits.
CalendarLog& calendarLog()
{
    static auto* const log = new CalendarLog;
    return *log;
}

} // namespace

void openCalendarLog(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    file->remove();
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    CalendarLog& log = calendarLog();
    const QMutexLocker lock(&log.lock);
    log.file = std::move(file);
}

void closeCalendarLog()
{
    CalendarLog& log = calendarLog();
    const QMutexLocker lock(&log.lock);
    log.file.reset();
}

void writeCalendarLog(const QString& text)
{
    const QString line = QDateTime::currentDateTime().toString(u"dd/MM/yyyy-hh:mm:ss AP")
                         + QStringLiteral(" Thread_id: ")
                         + QString::number(quintptr(QThread::currentThreadId())) + u'\t' + text
                         + u'\n';
    CalendarLog& log = calendarLog();
    const QMutexLocker lock(&log.lock);
    if (!log.file)
        return;
    log.file->write(line.toUtf8());
    log.file->flush();
}

} // namespace almery
