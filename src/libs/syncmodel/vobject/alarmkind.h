#pragma once

// Whether a calendar entry's alarm sounds or shows a text, in the form in which the PC's side of
// a synchronisation holds it: an entry's alarm is its AALARM, whose run time every store reads,
// and an alarm that shows a text rather than sounds has a DALARM of the same run time beside it.

#include "syncmodel/vobject/data.h"

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// The run time at the front of an alarm's value, "RunTime;Snooze;Repeats;Content".
KAVREL_EXPORT QString AlarmRunTime(const CvProperty& alarm);

/// The DALARM that marks the entry's AALARM as an alarm that shows a text, or null: a DALARM of
/// the same run time. A DALARM of another run time is another alarm.
KAVREL_EXPORT CvProperty* DisplayTwinOf(const CvData& data);

/// Whether the entry's alarm shows a text rather than sounds: it has a DALARM that marks it, or a
/// DALARM without any AALARM.
KAVREL_EXPORT bool IsDisplayAlarm(const CvData& data);

/// Whether the entry has an alarm that sounds: an AALARM with a run time and no DALARM that marks
/// it.
KAVREL_EXPORT bool IsSoundAlarm(const CvData& data);

/// Adds a DALARM with the AALARM's parameters and value after it, unless the entry has one of the
/// same run time already: the alarm shows a text.
KAVREL_EXPORT void MarkAsDisplayAlarm(CvData& data);

/// Removes the DALARM that marks the AALARM: the alarm sounds.
KAVREL_EXPORT void RemoveDisplayTwin(CvData& data);

/// Removes the AALARM that a DALARM marks, leaving a display alarm as its DALARM alone: the form
/// of a phone's record, which holds one alarm in one of vCalendar's two forms.
KAVREL_EXPORT void DropSoundTwin(CvData& data);

} // namespace syncmodel
