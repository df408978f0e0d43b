#pragma once

// Repeat rules between vCalendar 1.0 and the phone's two calendar servers.

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/vobject/repeat.h"

#include <QString>

#include <optional>

namespace phoneengine {

/// The rule of a calendar server's repeat code (1 to 4) for an entry starting then; none for
/// another code.
std::optional<QString> RuleOfCalendarCode(std::int32_t code, const syncmodel::CDateTime& start);
/// The rule of a calendar item server's repeat value and count; an empty rule for a value of
/// 24 to 65535 that no rule describes, none outside them.
std::optional<QString> RuleOfItemValue(std::int32_t value, std::int32_t count,
                                       const syncmodel::CDateTime& start);
/// A birthday's rule: yearly in the start's month.
QString BirthdayRule(const syncmodel::CDateTime& start);

/// The calendar server's code of a rule; none for a rule that it cannot keep. With
/// `singleSelection` a rule of several weekdays or months cannot be kept.
std::optional<std::int32_t> CalendarCodeOfRule(const syncmodel::CvRepeat& rule,
                                               bool singleSelection);
/// The calendar item server's value of a rule, which must select one day at most.
std::optional<std::int32_t> ItemValueOfRule(const syncmodel::CvRepeat& rule);

} // namespace phoneengine
