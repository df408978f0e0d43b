#pragma once

#include <cstdint>

namespace syncmodel {
class CEntry;
class CSynchSetup;
} // namespace syncmodel

namespace duzezudaruzi {

/// Where a record lies against the profile's window of its data type.
enum WindowPlace : int {
    kInsideWindow = 1,
    kBeforeWindow = 2,
    kAfterWindow = 3,
};

/// Calendar records by their start and end (a to-do's due date), a repeating one by its start and
/// its last occurrence; e-mail and notes by their DATE. A record lies before or after the window
/// when all of these dates do; any other data type, and a record without the dates, is inside.
/// The limits are taken from today's local date as the window's counts and units say; without
/// an end unit the window has no end.
WindowPlace CheckTimeWindow(const syncmodel::CEntry& entry, std::int16_t dataType,
                            const syncmodel::CSynchSetup& setup);

} // namespace duzezudaruzi
