#pragma once

// One changed occurrence of a recurring calendar item, as the recurrence structure holds it.

#include "syncmodel/vobject/ownedarray.h"

#include <QString>

#include <cstdint>

namespace outlook {

/// What an exception overrides, and so which of its values the structure carries.
namespace Override {
inline constexpr std::uint16_t Subject = 0x0001;
inline constexpr std::uint16_t MeetingType = 0x0002;
inline constexpr std::uint16_t ReminderDelta = 0x0004;
inline constexpr std::uint16_t Reminder = 0x0008;
inline constexpr std::uint16_t Location = 0x0010;
inline constexpr std::uint16_t BusyStatus = 0x0020;
inline constexpr std::uint16_t Attachment = 0x0040;
inline constexpr std::uint16_t SubType = 0x0080;
inline constexpr std::uint16_t AppointmentColor = 0x0100;
inline constexpr std::uint16_t ExceptionalBody = 0x0200;
} // namespace Override

class CRepeatException
{
public:
    CRepeatException() = default;
    virtual ~CRepeatException() = default;

    void Clear() { *this = CRepeatException(); }
    void CopyFrom(const CRepeatException& other) { *this = other; }

    /// Minutes since 1601 in the item's local time.
    std::uint32_t StartDateTime = 0;
    std::uint32_t EndDateTime = 0;
    std::uint32_t OriginalStartDate = 0;
    std::uint16_t OverrideFlags = 0;
    std::int32_t MeetingType = 0;
    std::int32_t ReminderDelta = 0;
    std::int32_t ReminderSet = 0;
    std::int32_t BusyStatus = 0;
    std::int32_t SubType = 0;
    std::int32_t AppointmentColor = 0;
    std::int32_t Attachment = 0;
    /// StartDateTime as FILETIME ticks, without zone correction.
    std::uint64_t StartInstant = 0;
    QString Subject;
    QString Location;
    QString WideCharSubject;
    QString WideCharLocation;
    /// The two words at the head of the record's extended part.
    std::uint32_t CarriedFirst = 0;
    std::uint32_t CarriedSecond = 4;
};

using CRepeatExceptionPtrArray = syncmodel::COwnedArray<CRepeatException>;

} // namespace outlook
