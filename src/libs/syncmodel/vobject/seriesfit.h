#pragma once

// A phone's series put into the form that a PC store repeats: moved to its first occurrence, or,
// for days that the store's rules cannot say, made that occurrence alone.

#include "syncmodel/datetime/datetime.h"

#include "platform/export.h"

#include <cstdint>
#include <functional>

namespace syncmodel {

class CEntry;
class CvRepeat;

enum class SeriesFit {
    /// The entry has no rule, or the store holds it.
    Kept,
    /// The store cannot say the rule's days: the entry is its first occurrence that takes
    /// place, with an empty RRULE and no EXDATE.
    FirstOccurrence,
};

/// Whether the store repeats on the days of the rule, for a series whose first occurrence is
/// `first` on the local clock.
using HoldsRule = std::function<bool(const CvRepeat& rule, const CDateTime& first)>;

/// Moves the entry's start, end, due time and alarm by `seconds` on the local clock, where a
/// rule's days count. A time in the second pass of the hour that the clock repeats stays in
/// that pass where the moved time lies in such an hour too.
KAVREL_EXPORT void ShiftEntryTimes(CEntry& entry, std::int64_t seconds);

/// Makes a series that `holds` refuses its first occurrence that takes place. With
/// `startAtFirst` a series that it holds starts on its first occurrence, when its start is
/// not one.
KAVREL_EXPORT SeriesFit FitSeries(CEntry& entry, const HoldsRule& holds, bool startAtFirst);

} // namespace syncmodel
