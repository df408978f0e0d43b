#include "harvane/base/log.h"

#include <QDateTime>

#include <unistd.h>

namespace harvane {

QellLog* launcherLog = nullptr;

QellLog::QellLog(const QString& fileName)
    : m_semaphore(std::make_unique<QSemaphore>(1))
    , m_file(fileName)
{
    m_file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text);
}

QellLog::~QellLog()
{
    m_file.close();
}

void QellLog::startNewFile()
{
    m_semaphore->acquire();
    if (m_file.isOpen())
        m_file.resize(0);
    m_semaphore->release();
}

void QellLog::write(const QString& message)
{
    if (launcherLog)
        launcherLog->writeLine(message);
}

QByteArray QellLog::formatLine(const QDateTime& time, qint64 threadId, const QString& message)
{
    const QString line = time.toString(u"dd/MM/yyyy-hh:mm:ss.zzz AP"_qs) + u" Thread_id: "_qs
                         + QString::number(threadId) + u'\t' + message;
    // Latin-1 character by character: anything outside it becomes a question mark.
    QByteArray bytes;
    bytes.reserve(line.size());
    for (QChar character : line)
        bytes.append(character.unicode() < 256 ? char(character.unicode()) : '?');
    return bytes;
}

void QellLog::writeLine(const QString& message)
{
    const QByteArray line = formatLine(QDateTime::currentDateTime(), gettid(), message) + '\n';
    m_semaphore->acquire();
    if (m_file.isOpen()) {
        m_file.write(line);
        m_file.flush();
    }
    m_semaphore->release();
}

} // namespace harvane
