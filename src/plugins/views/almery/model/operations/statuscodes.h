#pragma once

#include <cstdint>

/// What the calendar's phone operations report besides the connectivity layer's own codes.
namespace almery {

inline constexpr std::uint32_t kNoPhoneSelected = 0x80200000;
inline constexpr std::uint32_t kNothingToWrite = 0x80100013;
inline constexpr std::uint32_t kNoCommitResults = 0x80100010;
/// An entry that the phone's record cannot hold.
inline constexpr std::uint32_t kEntryNotConvertible = 0x80100026;

} // namespace almery
