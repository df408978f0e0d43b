#pragma once

#include <QString>

#include <cstdint>

namespace quenlo2 {

/// What the user is told of a reset of the partnership that could not be saved in the settings
/// file `path`: that the next run is not a full one, why in words for the reason that `code`
/// gives, and what to do.
QString UnsavedResetText(const QString& path, std::int32_t code);

} // namespace quenlo2
