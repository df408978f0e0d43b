#pragma once

#include "platform/export.h"

#include <QString>

// Named stopwatches for developers. Each reading is appended to one text file as a line of four
// tab-separated fields: the name, the time since a mark, the time since the start, and a text.
// Meant for one thread.

enum eStoreTime {
    eTimeNone = 0,      ///< Only report.
    eTimeMark = 1,      ///< Set a mark, then report.
    eTimeSinceMark = 2, ///< Report the time since the last mark, and remove that mark.
};

KAVREL_EXPORT void Profile_Init(const QString& path);
/// Starts the stopwatch, or starts it again.
KAVREL_EXPORT void Profile_Start(const QString& name);
KAVREL_EXPORT void Profile_End(const QString& name);
/// Makes `name` the stopwatch of the readings that name none, until the matching `Profile_Pop`.
KAVREL_EXPORT void Profile_Push(const QString& name);
KAVREL_EXPORT void Profile_Pop();
/// Does nothing for a stopwatch that is not running.
KAVREL_EXPORT void Profile_Output(const QString& name, const QString& text, eStoreTime store);
KAVREL_EXPORT void Profile_Output(const QString& text, eStoreTime store);
