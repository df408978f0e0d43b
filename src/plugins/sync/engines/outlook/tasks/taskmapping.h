#pragma once

// Outlook tasks ("IPM.Task") as vCalendar to-dos. Start, due and completion days are kept as
// the local day at 00:00 without zone conversion, and read back the same way; the common start
// and end and the reminder time are UTC.

#include "sync/engines/outlook/common/diagnosticlog.h"
#include "sync/engines/outlook/properties/namedpropertytable.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace syncmodel {
class CEntry;
class CTimeZoneInfoHelper;
} // namespace syncmodel

namespace outlook {

/// The positions of the task tag list.
enum TaskProperty : int {
    kTaskEntryId = 0,
    kTaskKeywords,
    kTaskStartDate,
    kTaskDueDate,
    kTaskDateCompleted,
    kTaskComplete,
    kTaskStatus,
    kTaskReminderSet,
    kTaskReminderTime,
    kTaskRecurring,
    kTaskRecurrence,
    kTaskSideEffects,
    kTaskCommonStart,
    kTaskCommonEnd,
    kTaskStatusLast,
    kTaskPercentComplete,
    kTaskCompletedCopy,
    kTaskStatusCopy,
    kTaskCompletedSecondCopy,
    /// Whether the reminder sounds; one that does not shows its window alone.
    kTaskReminderPlaySound,
    kTaskIconIndex,
    kTaskSubject,
    kTaskBody,
    kTaskSensitivity,
    kTaskImportance,
    kTaskMessageFlags,
    kTaskPropertyCount
};

class CTaskMapping
{
public:
    CTaskMapping();

    /// 0 at once when resolved; with Outlook version code 1 a partial answer fails unless the
    /// three days resolved.
    HRESULT UpdateTaskPropertyNames(mapi::IMAPIProp* item, mapi::CMapiHelper* helper,
                                    std::int16_t outlookVersion);
    /// Writes the to-do into a new (`isNew`) or stored task and saves it. `completionIgnored`
    /// becomes true when the completion is not applied because the task recurs.
    HRESULT VersitToLocalTodo(mapi::IMessage* message, syncmodel::CEntry* entry, bool isNew,
                              bool& completionIgnored, mapi::CMapiHelper* helper,
                              syncmodel::CTimeZoneInfoHelper& zones, std::int16_t outlookVersion);
    /// A refused read of the task's properties is logged to `log`, when given. A recurring task
    /// whose pattern no rule can say goes without its RRULE, marked as not repeated with
    /// `seriesNotRepeatedText` (its "%s" the subject), when given.
    HRESULT LocalToVersitTodo(mapi::IMessage* message, syncmodel::CEntry* entry,
                              mapi::CMapiHelper* helper,
                              const syncmodel::CTimeZoneInfoHelper& zones,
                              std::int16_t outlookVersion, const DiagnosticLog& log = {},
                              const QString& seriesNotRepeatedText = {});

    ULONG Tag(TaskProperty property, bool unicode) const;
    std::vector<ULONG> Tags(bool unicode) const;
    void Forget() { m_Names.Forget(); }

private:
    CNamedPropertyTable m_Names;
};

} // namespace outlook
