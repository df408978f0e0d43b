#pragma once

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/vobject/data.h"

namespace synch {

/// Moves a repeating entry that started before `minimum` forward, keeping the spans between its
/// dates: the first of its dates before `minimum` takes that year with its own month, day and
/// time, and every later one before `minimum` moves by the same amount. Only entries with an
/// RRULE whose DTSTART, or else DUE, lies before `minimum` move; true when a date changed.
bool MoveOldRepeatingEntry(syncmodel::CvData& data, const syncmodel::CDateTime& minimum);

} // namespace synch
