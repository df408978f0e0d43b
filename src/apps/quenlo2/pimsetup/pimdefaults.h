#pragma once

#include <cstdint>

namespace quenlo2 {

class CSetupCollection;

// The defaults that a PC application's page writes once, when the partnership's PC application
// is chosen, before the page has a window. Each answers 0 (S_OK), or E_FAIL when the
// partnership's PC application is not the function's.

/// The data types of the Windows Contacts partnership: with Windows Calendar on the system that
/// has it (application 22), contacts only on the other (23).
std::uint32_t WindowsContactsDataTypes(std::uint16_t pimApplication);
/// Engine key, data types, UTF-8 for every type, the contact maps and the default calendar.
std::int32_t PrepareWindowsContactsSetup(CSetupCollection& setups);

inline constexpr std::uint32_t kAddressBookDataTypes = 0x50;
/// Engine key, data types, the default address book, UTF-8 contacts, shadow times and
/// undeletes of contacts, and the contact maps.
std::int32_t PrepareAddressBookSetup(CSetupCollection& setups);

} // namespace quenlo2
