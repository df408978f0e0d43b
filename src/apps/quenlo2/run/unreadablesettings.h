#pragma once

#include <QString>

#include <cstdint>

namespace quenlo2 {

/// What the user is told of a partnership file that could not be read, by the reason `code`
/// gives: another program holds it, or it is damaged. Names the file and what can be done.
QString UnreadableSettingsText(const QString& path, std::int32_t code);

} // namespace quenlo2
