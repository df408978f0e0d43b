#pragma once

#include <QString>

#include <cstdint>

namespace quenlo2 {

/// What the user is told of a partnership file that could not be read, in words for the reason
/// that `code` gives: another program holds it, it may not be read, it is gone, the disk failed,
/// or it is damaged. Names the file and what can be done; the code itself is no help to a user.
QString UnreadableSettingsText(const QString& path, std::int32_t code);

} // namespace quenlo2
