#pragma once

// The texts of the folder synchronisation's log entries: the failing call, the operations that
// the layer announces, and the error entry itself.

#include "phone/api/foldersync.h"

#include <QString>

#include <cstdint>

namespace syncmodel {
class ISynchProgress3;
}

namespace fenlow {

/// Which call of the run failed, as the error entry names it.
enum FolderSyncFunction : int {
    kFunctionRun = 1,
    kFunctionSynchronize = 2,
    kFunctionItemCreate = 3,
    kFunctionFilePreDelete = 4,
    kFunctionFolderPreDelete = 5,
    kFunctionConflictResolver = 6,
    kFunctionFileFilter = 7,
    kFunctionFolderFilter = 8,
    kFunctionNotification = 9,
    kFunctionOpen = 10,
    kFunctionInitialize = 11,
};

/// The run's own name for 1 and 2; the call's name for the others, with diagnostics only.
QString FolderSyncFunctionName(int function);
/// The progress text of an announced operation; `item` may be null.
QString FolderSyncOperationText(std::uint32_t operation, const phone::FolderSyncChange* item);
/// The last component of a path with backslashes ("E:\Data\" gives "Data").
QString LastPathComponent(const QString& path);

/// One error entry naming the failing call; nothing without a sink or a message.
void LogFolderSyncError(syncmodel::ISynchProgress3* progress, int function, const QString& message,
                        const QString& detail);
/// The error entry of a connectivity code.
void ReportFolderSyncError(syncmodel::ISynchProgress3* progress, int function, std::uint32_t code);
/// The message and detail of a connectivity code in the user's language.
void ConnectivityErrorTexts(std::uint32_t code, QString& message, QString* detail);

} // namespace fenlow
