#pragma once

// The data types of the calendar and the transport's client options that steer how calendar
// records are converted for the phone and back.

#include <cstdint>

namespace duzezudaruzi::calendar {

inline constexpr std::int16_t kAppointments = 0;
inline constexpr std::int16_t kEvents = 1;
inline constexpr std::int16_t kAnniversaries = 2;
inline constexpr std::int16_t kToDos = 3;

/// The phone keeps to-do lists as X-VELO-TODOLIST.
inline constexpr std::uint32_t kTodoListCategories = 0x1 | 0x8;
/// The phone tells the entry types apart by category, not by a marker.
inline constexpr std::uint32_t kTypesInCategories = 0x10;
inline constexpr std::uint32_t kCategoryIcons = 0x20;
inline constexpr std::uint32_t kDropAnniversaryCategory = 0x100;
/// The phone keeps its own times, alarms as run times only.
inline constexpr std::uint32_t kPhoneKeepsTimes = 0x1000;
inline constexpr std::uint32_t kToDosWithoutRepeats = 0x400000;
inline constexpr std::uint32_t kPrioritiesOfThree = 0x800000;
inline constexpr std::uint32_t kPrioritiesAsTheyStand = 0x1000000;
inline constexpr std::uint32_t kPrioritiesOfFive = 0x2000000;
inline constexpr std::uint32_t kEventsWithoutRepeats = 0x10000000;
/// Whole-day ends of category phones move to the next midnight.
inline constexpr std::uint32_t kCategoryEndFix = 0x20000000;

} // namespace duzezudaruzi::calendar
