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

/// E-mail and notes by their DATE; every other data type, and a record without the date, is
/// inside. The limits are taken from today's local date as the window's counts and units say.
WindowPlace CheckTimeWindow(const syncmodel::CEntry& entry, std::int16_t dataType,
                            const syncmodel::CSynchSetup& setup);

} // namespace duzezudaruzi
