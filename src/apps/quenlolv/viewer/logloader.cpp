/*
 * Reads a log file into a LoadedLog, either directly or on a worker thread. LogReader's worker
 * runs ReadLogFile and fills a shared result, which the finished handler moves to the caller's
 * callback in the context's thread. m_thread is set while a read is under way and must be null
 * before another starts.
 */
#include "quenlolv/viewer/logloader.h"

#include "logml/lmlencparser.h"
#include "logml/logreader.h"

#include <QThread>

#include <utility>

namespace quenlolv {

LoadedLog ReadLogFile(const QString& path, const platform::ResourceModule* language)
{
    LoadedLog loaded;
    loaded.path = path;
    QByteArray bytes;
    if (syncmodel::failed(logml::ReadFileToBytes(path, bytes)))
        return loaded;
    loaded.opened = true;
    loaded.log = std::make_unique<logml::CLogObjectPtrArray>();
    logml::LogReading reading;
    loaded.result = logml::ReadLog(bytes, *loaded.log, &reading, language);
    loaded.error = reading.error;
    // Warnings are merged only in a log that was read successfully; after a failure the result and
    // error text are returned with the log as it stands.
    if (loaded.result == syncmodel::S_OK)
        loaded.log->MergeDuplicateWarnings(true);
    return loaded;
}

LogReader::LogReader(const platform::ResourceModule* language)
    : m_language(language)
{}

LogReader::~LogReader()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
}

void LogReader::read(const QString& path, QObject* context, std::function<void(LoadedLog)> done)
{
    auto loaded = std::make_shared<LoadedLog>();
    m_thread = QThread::create(
        [loaded, path, language = m_language] { *loaded = ReadLogFile(path, language); });
    QObject::connect(m_thread, &QThread::finished, context, [this, loaded, done = std::move(done)] {
        // Cleared before `done` runs, so the callback finds isReading false and may start the next
        // read itself. The wait is needed because the finished signal comes shortly before the
        // thread has really ended.
        QThread* thread = std::exchange(m_thread, nullptr);
        thread->wait();
        delete thread;
        done(std::move(*loaded));
    });
    m_thread->start();
}

QString LogWindowTitle(logml::CLogObjectPtrArray& log)
{
    const QString session = log.GetFileName();
    if (session.isEmpty())
        return u"%1 (%2)"_qs.arg(log.m_strHeaderTitle, log.m_strHeaderTime);
    return u"%1 (%2) - %3"_qs.arg(log.m_strHeaderTitle, log.m_strHeaderTime, session);
}

} // namespace quenlolv
