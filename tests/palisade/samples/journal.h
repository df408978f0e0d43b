#pragma once

#include <QStringList>
#include <QUuid>

namespace samples {

inline const QUuid kNotesId("{20000000-0000-4000-8000-000000000000}");
inline const QUuid kTasksId("{10000000-0000-4000-8000-000000000000}");
inline constexpr qint32 kNotesService = 1101;
inline constexpr qint32 kTasksService = 1201;

/// With this operation a view waits in a modal dialog; with the next it refuses to exit, with the
/// next after asking in a modal dialog. With the last three it asks for time to end once the window
/// has closed, and tells its end `kEndTime` later, from within the request or never.
inline constexpr qint32 kOpenDialog = 70;
inline constexpr qint32 kRefuseExit = 71;
inline constexpr qint32 kAskThenRefuseExit = 72;
inline constexpr qint32 kEndLater = 73;
inline constexpr qint32 kEndWithinRequest = 74;
inline constexpr qint32 kNeverEnd = 75;
inline constexpr int kEndTime = 300;

/// The journal is a file in the test's root, so it serves across processes.
void note(const QString& line);
QStringList journal();
void clearJournal();

/// The path of a sample's library, for a program in the same folder.
QString library(const QString& name);

} // namespace samples
