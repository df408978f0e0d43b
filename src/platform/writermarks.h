#pragma once

// Marks that a writer puts on a file that it makes under a passing name before the file takes its
// own. The writer holds such a file locked while it lives, so that a marked file that no one holds
// was left by a writer that was killed, and can be told from one that a writer is still making and
// from any file of the user's, whatever its name.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

/// Locks the file that `descriptor` is open on, for as long as its open file lives, and then marks
/// it with the attribute `mark` of that value. False when it could not be locked. Where a file
/// system keeps no such attributes, the file stays unmarked, and so is never taken for abandoned.
bool lockAndMark(int descriptor, const char* mark, QByteArrayView value = {});

/// True while `descriptor` is open on the file that is at `path`.
bool stillNamed(int descriptor, const QByteArray& path);

/// Takes away the file at `path` when it is a regular file of this user's that carries `mark`,
/// of the value `value` when one is given, and that no writer holds locked. False when it is
/// held, is not such a file, or stays.
bool removeIfAbandoned(const QString& path, const char* mark,
                       const std::optional<QByteArray>& value = std::nullopt);

} // namespace platform
