#include "quenlolv/viewer/logloader.h"

#include "logml/lmlencparser.h"
#include "logml/logreader.h"

#include <QEventLoop>
#include <QMetaObject>

#include <thread>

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
    if (loaded.result == syncmodel::S_OK)
        loaded.log->MergeDuplicateWarnings(true);
    return loaded;
}

LoadedLog ReadLogFileAside(const QString& path, const platform::ResourceModule* language)
{
    LoadedLog loaded;
    QEventLoop loop;
    std::thread worker([&] {
        loaded = ReadLogFile(path, language);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return loaded;
}

QString LogWindowTitle(logml::CLogObjectPtrArray& log)
{
    const QString session = log.GetFileName();
    if (session.isEmpty())
        return u"%1 (%2)"_qs.arg(log.m_strHeaderTitle, log.m_strHeaderTime);
    return u"%1 (%2) - %3"_qs.arg(log.m_strHeaderTitle, log.m_strHeaderTime, session);
}

} // namespace quenlolv
