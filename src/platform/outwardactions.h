#pragma once

#include "platform/export.h"

#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {

struct Mail
{
    QString subject;
    QString text;
    QStringList attachments;
};

/// What the suite asks of the desktop. No call waits for the user; false means that the desktop
/// could not be asked.
class KAVREL_EXPORT IOutwardActions
{
public:
    virtual ~IOutwardActions() = default;

    /// Opens a file, a folder or an address ("https:", "mailto:") with the user's program for it.
    virtual bool open(const QUrl& target) = 0;
    /// Opens `target` as `open` does, and calls `onFailure` once, on this thread, when the desktop
    /// could not be asked or found no program for it, which may be learnt only after the return.
    /// The thread needs an event loop for that. The default asks `open` alone.
    virtual bool openWatched(const QUrl& target, const std::function<void()>& onFailure);
    /// Opens a new message in the user's mail program.
    virtual bool sendMail(const Mail& mail) = 0;
    virtual bool moveToTrash(const QString& path) = 0;
    /// Desktop files or file types have been rewritten.
    virtual void fileTypesChanged() = 0;
    /// Restarts the computer. Refused while KAVREL_ROOT is set, so that no test can restart it.
    virtual bool restartComputer() = 0;
};

/// The desktop's XDG tools, unless replaced. When KAVREL_RECORD_ACTIONS names a file, as it does in
/// tests, each action is only appended to it as a line of JSON.
KAVREL_EXPORT IOutwardActions& outwardActions();

/// Null restores the default. The caller keeps ownership.
KAVREL_EXPORT void setOutwardActions(IOutwardActions* actions);

} // namespace platform
