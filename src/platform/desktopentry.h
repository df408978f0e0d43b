#pragma once

#include "platform/export.h"

#include <QUrl>

#include <QString>

namespace platform {

/// One word of a desktop file's Exec line: quoted for the command, then escaped as a value.
QString desktopExecWord(QString word);

/// A desktop file that starts `command`, a program and its arguments, under `name`; `icon` is a
/// picture's path, or empty.
KAVREL_EXPORT QByteArray applicationEntry(const QString& name, const QStringList& command,
                                          const QString& icon = {});

/// A desktop file that opens `address` under `name`.
KAVREL_EXPORT QByteArray linkEntry(const QString& name, const QUrl& address,
                                   const QString& icon = {});

} // namespace platform
