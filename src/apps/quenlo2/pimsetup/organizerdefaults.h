#pragma once

#include <cstdint>
#include <memory>

namespace quenlo2 {

class COrgHelper;
class CSetupCollection;

/// Calendar, to-do, contacts and notes.
inline constexpr std::uint32_t kOrganizerDataTypes = 0x9F;
/// The data types that an Organizer partnership synchronises: without notes in Japanese.
std::uint32_t OrganizerDataTypes();

/// The defaults of a Lotus Organizer partnership of that version (5 or 6): the engine key, the
/// user's last Organizer file, and the sections of that file for each data type, or their usual
/// names. `helper` is replaced by one for the version. E_FAIL for another application's
/// partnership, and for another version after the rest is written.
std::int32_t PrepareOrganizerSetup(CSetupCollection& setups, std::unique_ptr<COrgHelper>& helper,
                                   int version);

} // namespace quenlo2
