#pragma once

#include <cstdint>

namespace notes {
class CNotesHelper;
}

namespace quenlo2 {

class CSetupCollection;

/// Calendar, to-do, contacts, e-mail.
inline constexpr std::uint32_t kNotesDataTypes = 0x5F;

/// The defaults of a Lotus Notes partnership of that major version (4 for 4.5, else 5 to 8):
/// the user's mail and address book databases from notes.ini when the helper has a runtime,
/// the engine key and version, shadow times of 0 days and 90 minutes, the administrator's
/// repeat and room presets, and the contact maps. E_FAIL for another application's
/// partnership, and for another version after the rest is written.
std::int32_t PrepareNotesSetup(CSetupCollection& setups, const notes::CNotesHelper* helper,
                               int version);

} // namespace quenlo2
