#pragma once

// Which of a phone's kinds of appointment a PC appointment stands for. Beside its meetings, a
// phone keeps calls, a number to ring at a time, and reminders, a text at a time that rings then
// if its alarm is on. Every PC calendar holds both as appointments that last no time, a call with
// its number as the description; that shape tells them apart again on the way back, for an
// appointment that the phone never held. One that it held keeps its kind wherever it can.

#include "syncmodel/vobject/data.h"

#include "platform/export.h"

#include <QString>

namespace syncmodel {

enum class AppointmentKind { Meeting, Call, Reminder };

/// Whether the text is a number that a phone can dial: digits, at least one, with the signs that
/// numbers are written with (a leading "+", blanks, "-", ".", "/", brackets) and the keys "*" and
/// "#", and "p" or "w" for a pause.
KAVREL_EXPORT bool IsDialledNumber(const QString& text);

/// The kind of the appointment: a call or a reminder when it starts at a time of day, lasts no
/// time and has no place; a call when its description is a number to dial, a reminder when every
/// alarm that it has rings at its start; a meeting otherwise.
KAVREL_EXPORT AppointmentKind AppointmentKindOf(const CvData& data);

/// The kind of an appointment that the phone held as `held`, as the PC's user may have changed
/// it: that kind still wherever the appointment can be one, and a meeting, which holds any
/// appointment, where it cannot. A meeting stays one whatever its shape; a call while its
/// description, where it has one, is a number to dial, whatever its length and place, which the
/// phone keeps with it; a reminder while it starts at a time of day, lasts no time, has no place
/// and rings, if at all, at its start, whatever its description.
KAVREL_EXPORT AppointmentKind AppointmentKindKept(const CvData& data, AppointmentKind held);

} // namespace syncmodel
