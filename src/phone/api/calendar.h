#pragma once

// Calendar entries.

#include "phone/api/items.h"

namespace phone {

// CA_CALENDAR_ENTRY::type.
inline constexpr std::uint32_t kEntryMeeting = 1;
inline constexpr std::uint32_t kEntryCall = 2;
inline constexpr std::uint32_t kEntryBirthday = 3;
inline constexpr std::uint32_t kEntryMemo = 4;
inline constexpr std::uint32_t kEntryReminder = 5;
inline constexpr std::uint32_t kEntryNote = 6;
inline constexpr std::uint32_t kEntryTodo = 7;
inline constexpr std::uint32_t kEntryAnniversary = 8; ///< Read as a birthday.

// CA_CALENDAR_ENTRY::alarmState.
inline constexpr std::uint32_t kAlarmNotSet = 1;
inline constexpr std::uint32_t kAlarmSilent = 2;
inline constexpr std::uint32_t kAlarmWithTone = 3;

// The types of recurrence.
inline constexpr std::uint32_t kRepeatNone = 0;
inline constexpr std::uint32_t kRepeatDaily = 1;
inline constexpr std::uint32_t kRepeatWeekly = 2;
inline constexpr std::uint32_t kRepeatMonthly = 3;
inline constexpr std::uint32_t kRepeatYearly = 4;

/// The week of the month that stands for its last.
inline constexpr std::uint32_t kLastWeekOfMonth = 5;

/// The sub-types of a calendar entry's fields.
namespace field {

inline constexpr std::uint32_t kSubject = 0x300;
inline constexpr std::uint32_t kLocation = 0x301;
inline constexpr std::uint32_t kDescription = 0x302; ///< For a birthday, the year of birth.
inline constexpr std::uint32_t kPriority = 0x303;
inline constexpr std::uint32_t kTodoStatus = 0x304;

} // namespace field

constexpr ValueKind calendarValueKind(std::uint32_t entryType, std::uint32_t subType)
{
    const bool isBirthday = entryType == kEntryBirthday || entryType == kEntryAnniversary;
    const bool isNumber = (isBirthday && subType == field::kDescription)
                          || subType == field::kPriority || subType == field::kTodoStatus;
    return isNumber ? ValueKind::Number : ValueKind::Text;
}

struct CA_RECURRENCE_RECORD
{
    std::uint32_t size = sizeof(CA_RECURRENCE_RECORD);
    std::uint32_t type = kRepeatNone;
    std::uint32_t interval = 0;
    std::uint32_t weekdays = 0;    ///< Bit 0 is Monday.
    std::uint32_t weekOfMonth = 0; ///< 1 to 4, or kLastWeekOfMonth.

    /// The short form, which keeps eight bits of the interval.
    constexpr std::uint32_t toWord() const
    {
        return (type & 0xFF) | (interval & 0xFF) << 8 | (weekdays & 0xFF) << 16
               | (weekOfMonth & 0xF) << 24;
    }

    static constexpr CA_RECURRENCE_RECORD fromWord(std::uint32_t word)
    {
        return {sizeof(CA_RECURRENCE_RECORD), word & 0xFF, word >> 8 & 0xFF, word >> 16 & 0xFF,
                word >> 24 & 0xF};
    }

    bool operator==(const CA_RECURRENCE_RECORD&) const = default;
};

/// Times are UTC, but the start and end of a birthday or memo are local. A memo ends at 00:00 after
/// its last day.
struct CA_CALENDAR_ENTRY
{
    std::uint32_t size = sizeof(CA_CALENDAR_ENTRY);
    std::uint32_t type = 0;
    CA_DATE_RECORD start;
    CA_DATE_RECORD end;
    std::uint32_t alarmState = 0;
    CA_DATE_RECORD alarm;
    std::uint32_t recurrenceWord = 0; ///< See CA_RECURRENCE_RECORD::toWord().
    CA_DATE_RECORD recurrenceEnd;
    std::uint8_t fieldCount = 0;
    CA_FIELD_RECORD* fields = nullptr;
    std::uint8_t exceptionCount = 0;
    CA_DATE_RECORD* exceptions = nullptr;
    CA_RECURRENCE_RECORD recurrence;
};

} // namespace phone
