#pragma once

#include "platform/export.h"

#include <QStringList>

namespace corbane {

/// The longest path that a dialog accepts.
inline constexpr int kMaxPathLength = 260;

/// Whether it starts with two slashes or backslashes and a serial number of 15 digits.
KAVREL_EXPORT bool isPhonePath(QStringView path);

/// Whether it has none of < > | " \ / : * ?
KAVREL_EXPORT bool isValidFileName(const QString& name);

/// The names of a path on a phone, where both kinds of slash separate.
KAVREL_EXPORT QStringList splitPhonePath(QString path);
/// The names of a path on the PC. The first name of an absolute one is "/".
KAVREL_EXPORT QStringList splitPCPath(const QString& path);

KAVREL_EXPORT QString joinPath(const QString& folder, const QString& name);

/// One name as it is; several each in double quotes.
KAVREL_EXPORT QString quotedNames(const QStringList& names);

} // namespace corbane
