#pragma once

#include "logml/logobjectptrarray.h"
#include "syncmodel/results.h"

#include <QString>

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

/// ReadLogFile on a worker thread, while the calling thread goes on handling its events other
/// than the user's input.
LoadedLog ReadLogFileAside(const QString& path, const platform::ResourceModule* language);

/// The window title of a log: "title (time)", or "title (time) - session" with a session title.
QString LogWindowTitle(logml::CLogObjectPtrArray& log);

} // namespace quenlolv
