#pragma once

// Calendar entries and to-dos between the phone's one calendar and the PC side's four data
// types: appointments, events, anniversaries and to-dos. Every entry returned is new and belongs
// to the caller; the record given stays as it was.

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class CEntry;
class CvProperty;
} // namespace syncmodel

namespace duzezudaruzi {

class CSynchApp2;

/// The phone's record for one data type: times in the PC's local time, the phone's type marker
/// or category decided, its priorities, alarms and whole-day ends in the PC side's form. Null for
/// a record of another kind or another data type. A repeat's days move with a start that the
/// conversion moved to another day.
std::unique_ptr<syncmodel::CEntry> NormaliseCalendarFromPhone(const syncmodel::CEntry* entry,
                                                              std::int16_t dataType,
                                                              const CSynchApp2& application);

/// The PC side's record for the phone: only the declared properties that the phone keeps of an
/// entry of the data type, within the phone's limits, times in UTC or in the record's own zone,
/// the phone's marker or category and its priorities.
/// With `withTimeZone` the record's own TZ and DAYLIGHT are handed back for the phone document.
/// Null for a record of another kind, or when nothing is left.
std::unique_ptr<syncmodel::CEntry>
NormaliseCalendarToPhone(const syncmodel::CEntry* entry, std::int16_t dataType, QString& tzText,
                         QString& daylightText, bool withTimeZone, CSynchApp2& application);

/// The PC's time of completion of a done to-do that went to the phone without one, as a phone
/// that keeps only whether a to-do is done takes it: a line for the record that the synchronizer
/// keeps of what the phone holds, and not for the phone, so that an edit on the phone leaves the
/// PC's time as it was and one that opens the to-do again removes it. Null for any other record.
std::unique_ptr<syncmodel::CvProperty> CompletionKeptOffThePhone(const syncmodel::CEntry& record,
                                                                 const syncmodel::CEntry& converted,
                                                                 const CSynchApp2& application);

/// Whether the record is of the kind that the data type holds: an event for 0 to 2, a to-do
/// for 3, each with properties.
bool IsCalendarRecordOf(const syncmodel::CEntry* entry, std::int16_t dataType);

} // namespace duzezudaruzi
