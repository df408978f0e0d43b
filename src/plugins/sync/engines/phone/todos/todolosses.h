#pragma once

// The write-loss flags of a to-do: what the phone did not keep of the entry as it came. Flags
// that the calendar has too keep its bits.

#include <cstdint>

namespace phoneengine::todoloss {

/// The alarm rings at another time than the entry's.
inline constexpr std::uint16_t kAlarmMoved = 0x1;
/// The entry repeats; the phone holds the one that is due first.
inline constexpr std::uint16_t kRepeatLost = 0x2;
/// The phone holds no alarm of the entry.
inline constexpr std::uint16_t kAlarmLost = 0x10;
/// The text was cut to the phone's size.
inline constexpr std::uint16_t kTextCut = 0x20;
/// The phone holds no due date of the entry.
inline constexpr std::uint16_t kDueLost = 0x40;
/// The entry is done, which the phone cannot hold.
inline constexpr std::uint16_t kDoneLost = 0x80;
/// The alarm shows a text on the PC, and the phone sounds it.
inline constexpr std::uint16_t kAlarmSounds = 0x100;
/// The entry is due on a day, or at midnight, and the phone holds it due at 09:00 of that day,
/// or at its alarm where that rings later on that day, as it holds one due at 09:00 then.
inline constexpr std::uint16_t kDueAtNine = 0x200;

} // namespace phoneengine::todoloss
