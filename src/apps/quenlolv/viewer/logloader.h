#pragma once

#include "logml/logobjectptrarray.h"
#include "syncmodel/results.h"

#include <QString>

class QObject;
class QThread;

#include <functional>
#include <memory>

namespace platform {
class ResourceModule;
}

namespace quenlolv {

/// One log file as the viewer reads it.
struct LoadedLog
{
    QString path;
    /// False when the file could not be opened: the viewer then skips it without a word.
    bool opened = false;
    /// 0 when the file holds a log; otherwise `error` says why not.
    syncmodel::HRESULT result = syncmodel::S_FALSE;
    QString error;
    /// The log's elements, in sort order, their repeated warnings merged.
    std::unique_ptr<logml::CLogObjectPtrArray> log;
};

/// Reads the whole file and both of its passes (the wrapper, then the LogML document, in either
/// stored form), and merges the repeated warnings. Safe on any thread; the failure texts come
/// from the language module.
LoadedLog ReadLogFile(const QString& path, const platform::ResourceModule* language);

/// ReadLogFile on a worker thread, one log at a time: `read` returns at once, and the log is handed
/// over from the event loop of the thread that asked for it.
class LogReader
{
public:
    explicit LogReader(const platform::ResourceModule* language);
    /// Waits for a read under way, which ends by itself once its file has been read.
    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    /// `done` runs in `context`'s thread once the log is read, unless `context` has gone by then.
    /// One read at a time.
    void read(const QString& path, QObject* context, std::function<void(LoadedLog)> done);
    bool isReading() const { return m_thread != nullptr; }

private:
    const platform::ResourceModule* m_language;
    QThread* m_thread = nullptr;
};

/// The window title of a log: "title (time)", or "title (time) - session" with a session title.
QString LogWindowTitle(logml::CLogObjectPtrArray& log);

} // namespace quenlolv
