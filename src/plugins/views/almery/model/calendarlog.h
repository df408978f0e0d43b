#pragma once

#include <QString>

namespace almery {

/// The calendar's log file, which the plug-in object holds open for its life. A line written
/// while no log is open is dropped. Safe from any thread.
void openCalendarLog(const QString& path);
void closeCalendarLog();
/// Appends "dd/MM/yyyy-hh:mm:ss AP Thread_id: <id>", a tab, the text and a line feed.
void writeCalendarLog(const QString& text);

} // namespace almery
