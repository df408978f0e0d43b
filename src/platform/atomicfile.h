#pragma once

#include "platform/export.h"

#include <QFileDevice>
#include <QString>

#include <functional>

namespace platform {

/// Who may read a file that replaceFile makes. A file that exists already keeps its permissions.
enum class NewFileAccess {
    /// As the process's umask allows.
    Default,
    /// Its owner alone: for files that hold a user's settings, credentials or personal data.
    OwnerOnly,
};

/// Gives a file new content, creating its folder when missing. After a failure or a crash the file
/// is as it was; `error` (may be null) then tells why. The new content is written under a passing
/// name beside the file, which a crash just before the rename may leave behind: see
/// removeAbandonedReplacements.
KAVREL_EXPORT bool replaceFile(const QString& path, const QByteArray& content,
                               QFileDevice::FileError* error = nullptr,
                               NewFileAccess access = NewFileAccess::Default);
/// The same for a content that `write` writes into the new file piece by piece, so that it need
/// not be held whole; `write` answers whether it wrote all of it.
KAVREL_EXPORT bool replaceFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                               QFileDevice::FileError* error = nullptr,
                               NewFileAccess access = NewFileAccess::Default);

/// Takes away what a replaceFile of `path` that was killed left beside it: the new content under
/// its passing name, which only that writer would have renamed. What another writer is still making
/// stays, and so does every other file, whatever its name. For an owner of the file to call as it
/// opens it.
KAVREL_EXPORT void removeAbandonedReplacements(const QString& path);

/// Whether a write of `needed` bytes near `path` that failed with `error` failed for want of
/// room: the system said the disk is full, or the disk that holds `path` has less left.
KAVREL_EXPORT bool isDiskFull(QFileDevice::FileError error, const QString& path, qsizetype needed);

/// Whether a `replaceFile` of `path` that failed with `error` was refused because its folder or
/// the file may not be changed: the new file is made beside the old one, which the folder may
/// refuse, and renamed over it, which the file may.
KAVREL_EXPORT bool isChangeRefused(QFileDevice::FileError error, const QString& path);

} // namespace platform
