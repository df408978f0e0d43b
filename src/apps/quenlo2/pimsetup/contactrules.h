#pragma once

#include "quenlo2/pimsetup/contactmaps.h"

#include <cstdint>
#include <span>

namespace quenlo2 {

class CSetupCollection;

/// The custom client option of a SyncML phone whose contacts keep typed addresses, mobile and
/// fax numbers and a second name.
inline constexpr std::uint32_t kTypedContactsOption = 0x1000;

/// The contact map rows of a PC application's partnership, by the phone's protocol and options
/// and the application's major version (Lotus Notes only). Empty for an application without
/// maps and for a partnership whose protocol is not yet known.
std::span<const ContactMapRow> ContactMapRows(std::uint16_t pimApplication, int version,
                                              std::uint16_t protocol, std::uint32_t deviceOptions);

/// Writes the contact maps of the partnership's PC application as its page does: the old
/// contact maps are replaced, unless the application or protocol has none, which leaves them
/// exactly as they were. 0 (S_OK), or E_FAIL for an application without a page.
std::int32_t AddContactPropertyRules(std::uint16_t pimApplication, int version,
                                     CSetupCollection& setups);

} // namespace quenlo2
