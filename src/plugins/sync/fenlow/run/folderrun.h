#pragma once

#include "syncapi/progress3.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>

class QObject;

namespace fenlow {

/// The run's result when the profile cannot be read or the user declines the large folder.
inline constexpr std::int32_t kRunDeclined = std::int32_t(0x80100020u);

/// What one folder synchronisation needs from its task window.
struct FolderRunContext
{
    /// The profile's settings file.
    QString taskPath;
    /// The task window's handle, for the synchronizer.
    std::int32_t taskWindow = 0;
    /// Serves calls from the run's thread; null for a run that reports nothing.
    platform::ComponentPtr<IProgress3> sink;
    /// The questions of the run are shown on this object's thread, which is the sink's; the run's
    /// gathered progress calls are made there.
    const QObject* questionThread = nullptr;
};

/// One folder synchronisation of the profile, on the calling thread: the profile read through
/// the synchronizer, both folders made, the large-folder question, the layer's run with the
/// callback object. Answers 0 or the failure's code; every failure is in the log.
std::int32_t RunFolderSynchronisation(const FolderRunContext& context);

} // namespace fenlow
