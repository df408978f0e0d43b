#pragma once

#include <cstdint>

namespace quenlo2 {

/// The data types that a partnership with that PC application id synchronises, as the
/// application's page gives them; 0 for an id without a page.
std::uint32_t PimApplicationDataTypes(std::uint16_t pimApplication);

} // namespace quenlo2
