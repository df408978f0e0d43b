#pragma once

// Which vCalendar property stands for which part of a calendar entry.

#include "phone/api/calendar.h"

#include <QByteArrayList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace virtualphone::versit {

/// The phone's own mark of an entry's type.
inline constexpr char kEntryTypeProperty[] = "X-VELOAGENDAENTRYTYPE";

/// The phone's own number of whether a to-do is done, which its converter writes where it writes
/// a to-do as an event of its type, without a STATUS. A text that leaves the phone says the same
/// by vCalendar's STATUS alone, so that no server keeps the number and gives it back as it was
/// once the to-do's state changed on the PC.
inline constexpr char kTodoStatusMark[] = "X-KAVREL-STATUS";

struct EntryField
{
    std::uint32_t subType;
    phone::ValueKind kind;
    const char* name;
};

inline constexpr EntryField kEntryFields[] = {
    {phone::field::kSubject, phone::ValueKind::Text, "SUMMARY"},
    {phone::field::kLocation, phone::ValueKind::Text, "LOCATION"},
    {phone::field::kDescription, phone::ValueKind::Text, "DESCRIPTION"},
    {phone::field::kDescription, phone::ValueKind::Number, "X-KAVREL-BIRTH-YEAR"},
    {phone::field::kPriority, phone::ValueKind::Number, "PRIORITY"},
    {phone::field::kTodoStatus, phone::ValueKind::Number, kTodoStatusMark},
};

/// An entry with both at two times has the audible one; both at one time are one alarm that shows
/// the entry.
inline constexpr std::pair<std::uint32_t, const char*> kAlarms[] = {
    {phone::kAlarmSilent, "DALARM"}, {phone::kAlarmWithTone, "AALARM"}};

/// The other properties that an entry's record holds: its times, its repetition, whether a to-do
/// is done, and the zone that its times are on.
inline constexpr const char* kEntryTimeProperties[] = {"DTSTART", "DTEND",  "DUE", "RRULE",
                                                       "EXDATE",  "STATUS", "TZ",  "DAYLIGHT"};

/// A to-do's time of completion: read as its being done where it has no status, but the phone
/// keeps no such time and writes none back, so it is not among what the phone declares that it
/// keeps, and a server keeps its own.
inline constexpr char kCompletedProperty[] = "COMPLETED";

/// The values of STATUS that the phone keeps, as vCalendar writes them: it marks a to-do as done
/// or not, so that one in process or cancelled would come back as one not done, and it keeps no
/// STATUS of an event, whose values are others (TENTATIVE, CONFIRMED, ...).
inline constexpr char kTodoNotDone[] = "NEEDS ACTION";
inline constexpr char kTodoDone[] = "COMPLETED";
inline constexpr const char* kKeptTodoStatuses[] = {kTodoNotDone, kTodoDone};

/// Whether the phone keeps a to-do's STATUS as it stands. iCalendar writes a word with a hyphen
/// where vCalendar has a blank.
inline bool keepsTodoStatus(QStringView status)
{
    const QString word = status.trimmed().toString().toUpper().replace(u'-', u' ');
    return word.isEmpty() || std::ranges::any_of(kKeptTodoStatuses, [&](const char* kept) {
               return word == QLatin1StringView(kept);
           });
}

class Leftovers;
struct Property;

/// Parameters that say how a value is written or on which clock a time is, which the phone reads;
/// it keeps no note of any other.
inline const QByteArrayList kReadParameters = {"VALUE", "TZID", "ENCODING", "CHARSET"};

/// Names each parameter of a property that the phone keeps which says more of it than how its
/// value is written, such as a text's language or the address of its other form (ALTREP): the
/// phone keeps the value alone.
void nameUnkeptParameters(const Property& property, Leftovers& leftovers);

} // namespace virtualphone::versit
