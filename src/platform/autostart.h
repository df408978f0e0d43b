#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform {

// A program that starts when the user logs in has an autostart entry of the desktop, named after
// the program's `name` ("Kavrel.Quenlo").

/// Whether the entry of `name` exists and is not hidden. Read afresh on every call, so that a
/// change by another process or by the desktop's own settings shows at once.
KAVREL_EXPORT bool startsAtLogin(const QString& name);

/// Writes the entry of `name` that runs `command`, a program and its arguments, or with `start`
/// false removes it. False when the entry could not be written or removed.
KAVREL_EXPORT bool setStartAtLogin(const QString& name, bool start,
                                   const QStringList& command = {});

/// Writes an entry of `name` that runs at the next log-in only: it removes itself, then runs each
/// of `commands` in turn, a program and its arguments each, whether the one before succeeded or
/// not. False when there is no command or the entry could not be written.
KAVREL_EXPORT bool startOnceAtNextLogin(const QString& name, const QList<QStringList>& commands);

/// Removes the entries that run one of `programs` (paths) now that they are gone, as after their
/// removal; the entries of other programs, and of those that are still there, stay. False when one
/// could not be removed.
KAVREL_EXPORT bool forgetEntriesOf(const QStringList& programs);

} // namespace platform
