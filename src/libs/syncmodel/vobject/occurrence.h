#pragma once

// The occurrences of a repeating calendar entry as entries of their own, for a PC application
// that keeps single occurrences only.

#include "syncmodel/vobject/entry.h"

#include "platform/export.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace syncmodel {

class CDateTime;

/// The key of one occurrence of a series: the series' key, a blank and the occurrence's date,
/// "%Y%m%d".
KAVREL_EXPORT QString OccurrenceKey(const QString& seriesKey, const CDateTime& at);
/// Whether the key names one occurrence of a series.
KAVREL_EXPORT bool IsOccurrenceKey(const QString& key);

/// The text that shows a change of one occurrence to the user: the changed entry, or for a
/// deletion, which carries the occurrence's key alone, the day that its key names.
KAVREL_EXPORT QString OccurrenceChangeText(const CEntry& record, bool deleted);

/// `occurrence` gets the series' properties as its occurrence at `at`: keyed by
/// `OccurrenceKey`, without the series' RRULE and EXDATE, and with DTSTART, DTEND and AALARM
/// as `move` gives them from the series' values.
KAVREL_EXPORT void FillOccurrence(const CEntry& series, const CDateTime& at,
                                  const std::function<QString(const QString& value)>& move,
                                  CEntry& occurrence);

/// The occurrences of a series whose RRULE and EXDATE the vCalendar rule reader takes, that lie
/// in the window [`windowStart`, `windowEnd`): each an entry of its own, its end and alarm as
/// far from its start as the series' are. None for an entry that does not repeat.
KAVREL_EXPORT std::vector<std::unique_ptr<CEntry>>
SeriesOccurrences(const CEntry& series, const QString& windowStart, const QString& windowEnd);

} // namespace syncmodel
