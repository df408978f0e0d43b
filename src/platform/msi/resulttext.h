#pragma once

#include <QString>

#include <cstdint>

namespace platform::msi {

/// What a result of the installer layer means, in words that a user can act on; empty for a
/// result that the layer has no words for.
QString resultText(std::uint32_t result);

} // namespace platform::msi
